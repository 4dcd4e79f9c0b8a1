#include "core/diagnostics/crash_examination.hpp"

#include "core/diagnostics/crash_origin.hpp"
#include "core/diagnostics/crash_scrub.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/game_folder/large_address.hpp"

namespace morvathen {

std::vector<CrashCandidate> unhandled_crashes(const std::vector<CrashCandidate>& candidates,
                                              const CrashStore& store) {
    std::vector<CrashCandidate> unhandled;
    for (const auto& candidate : candidates) {
        if (!store.contains(candidate.name)) {
            unhandled.push_back(candidate);
        }
    }
    return unhandled;
}

ExaminedCrash examine_crash(const CrashCandidate& crash, const std::filesystem::path& game_dir,
                            std::string_view site_host,
                            const std::vector<std::string>& realm_names) {
    ExaminedCrash examined;
    const auto text = read_crash_report(crash.path);
    if (!text) {
        return examined;
    }
    if (!crash_is_ours(*text, site_host, realm_names)) {
        examined.verdict = ExaminedCrash::Verdict::not_ours;
        return examined;
    }
    examined.verdict = ExaminedCrash::Verdict::ours;
    examined.report.name = crash.name;
    examined.report.scrubbed_report = scrub_crash_report(*text);
    examined.report.dump = read_dump_attachment(crash.dump);
    examined.report.large_address_aware = large_address_aware(game_program(game_dir));
    return examined;
}

}  // namespace morvathen
