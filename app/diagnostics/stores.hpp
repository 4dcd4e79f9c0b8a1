#pragma once

#include <functional>

#include "core/basics/error.hpp"
#include "core/diagnostics/crash_store.hpp"
#include "core/diagnostics/sent_reports.hpp"

namespace morvathen {

class AppState;

// The diagnostic stores of the data folder; a missing or broken file reads as empty. Saves of
// one store follow one another.
SentReports load_sent_reports(const AppState& state);
Result<> save_sent_reports(const AppState& state, const SentReports& reports);
// Reads, changes and saves the store with no other save in between, so no change is lost.
Result<> update_sent_reports(const AppState& state,
                             const std::function<void(SentReports&)>& change);
CrashStore load_crash_store(const AppState& state);
Result<> save_crash_store(const AppState& state, const CrashStore& store);

}  // namespace morvathen
