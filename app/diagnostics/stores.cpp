#include "app/diagnostics/stores.hpp"

#include "app/platform/files.hpp"
#include "app/state/app_state.hpp"
#include "core/basics/file_bytes.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_reports_file = "reports.json";
constexpr std::string_view k_crashes_file = "crashes.json";

}  // namespace

SentReports load_sent_reports(const AppState& state) {
    const auto text = read_whole_file(state.data_file(k_reports_file));
    return text ? sent_reports_from_text(*text) : SentReports{};
}

Result<> save_sent_reports(const AppState& state, const SentReports& reports) {
    std::lock_guard lock(state.data_file_lock(k_reports_file));
    return platform::replace_file_durably(state.data_file(k_reports_file),
                                          sent_reports_text(reports));
}

Result<> update_sent_reports(const AppState& state,
                             const std::function<void(SentReports&)>& change) {
    std::lock_guard lock(state.data_file_lock(k_reports_file));
    SentReports reports = load_sent_reports(state);
    change(reports);
    return platform::replace_file_durably(state.data_file(k_reports_file),
                                          sent_reports_text(reports));
}

CrashStore load_crash_store(const AppState& state) {
    const auto text = read_whole_file(state.data_file(k_crashes_file));
    return text ? crash_store_from_text(*text) : CrashStore{};
}

Result<> save_crash_store(const AppState& state, const CrashStore& store) {
    std::lock_guard lock(state.data_file_lock(k_crashes_file));
    return platform::replace_file_durably(state.data_file(k_crashes_file), crash_store_text(store));
}

}  // namespace morvathen
