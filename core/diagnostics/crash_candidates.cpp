#include "core/diagnostics/crash_candidates.hpp"

#include <algorithm>

#include "core/basics/any_case_path.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/text.hpp"
#include "core/basics/utf8.hpp"
#include "core/diagnostics/screenshot_match.hpp"

namespace morvathen {

bool is_crash_report_name(std::string_view file_name) {
    const std::string lower = ascii_lower(file_name);
    return lower.ends_with("error.txt") || lower.ends_with("crash.txt");
}

std::vector<CrashCandidate> crash_candidates(const std::filesystem::path& game_dir,
                                             std::int64_t now) {
    std::vector<CrashCandidate> candidates;
    std::error_code error;
    std::filesystem::directory_iterator listing(entry_any_case(game_dir, "Errors"), error);
    if (error) {
        return candidates;
    }
    for (const std::filesystem::directory_iterator end; listing != end; listing.increment(error)) {
        if (error) {
            break;
        }
        const auto& entry = *listing;
        const std::string file_name = entry.path().filename().string();
        if (!is_crash_report_name(file_name)) {
            continue;
        }
        const auto modified = last_write_seconds(entry);
        if (!modified || now - *modified > k_crash_max_age_seconds) {
            continue;
        }
        CrashCandidate candidate;
        candidate.modified = *modified;
        candidate.name = file_name.substr(0, file_name.size() - 4);
        candidate.path = entry.path();
        auto dump = entry.path();
        dump.replace_extension("dmp");
        if (std::filesystem::exists(dump, error)) {
            candidate.dump = std::move(dump);
        }
        candidates.push_back(std::move(candidate));
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
    });
    return candidates;
}

Result<std::string> read_crash_report(const std::filesystem::path& path) {
    TRY(const std::string head, read_file_head(path, k_crash_report_limit));
    return to_valid_utf8(head);
}

}  // namespace morvathen
