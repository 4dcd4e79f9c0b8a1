#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics/crash_candidates.hpp"
#include "core/diagnostics/crash_store.hpp"
#include "core/diagnostics/report_bodies.hpp"

namespace morvathen {

// The candidates the store does not know yet, in the order given (oldest first).
std::vector<CrashCandidate> unhandled_crashes(const std::vector<CrashCandidate>& candidates,
                                              const CrashStore& store);

// What one look at a crash found.
struct ExaminedCrash {
    enum class Verdict {
        unreadable,  // try again at the next check
        not_ours,    // remember with 0
        ours,        // send `report`
    };
    Verdict verdict = Verdict::unreadable;
    CrashReport report;  // filled only for our crashes
};

// Reads the report, decides whether it comes from this server and, when it does, gathers what
// the upload sends: the scrubbed text, the dump and the flag of the game folder's `Wow.exe`.
ExaminedCrash examine_crash(const CrashCandidate& crash, const std::filesystem::path& game_dir,
                            std::string_view site_host,
                            const std::vector<std::string>& realm_names);

}  // namespace morvathen
