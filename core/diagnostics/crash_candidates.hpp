#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen {

// Crash reports older than this are neither sent nor remembered.
inline constexpr std::int64_t k_crash_max_age_seconds = 7 * 24 * 60 * 60;
// Only the head of a long report is read.
inline constexpr std::uint64_t k_crash_report_limit = 1'400'000;

// One text report the client left in its `Errors` folder.
struct CrashCandidate {
    std::int64_t modified = 0;  // last write, seconds since 1970-01-01 UTC
    std::string name;           // the file name without ".txt": the crash's identity
    std::filesystem::path path;
    std::optional<std::filesystem::path> dump;  // the ".dmp" beside it, when there is one
};

// True for names ending in "error.txt" or "crash.txt", letter case ignored.
bool is_crash_report_name(std::string_view file_name);

// The reports of the game's `Errors` folder written at most seven days before `now` (later ones
// too), oldest first, equal times by name. A missing or unreadable folder has none.
std::vector<CrashCandidate> crash_candidates(const std::filesystem::path& game_dir,
                                             std::int64_t now);

// The head of the report as UTF-8 text, invalid bytes replaced.
Result<std::string> read_crash_report(const std::filesystem::path& path);

}  // namespace morvathen
