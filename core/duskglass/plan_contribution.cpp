#include "core/duskglass/plan_contribution.hpp"

#include "core/basics/any_case_path.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/mod_paths.hpp"

namespace morvathen::duskglass {

namespace {

bool wants_install(const ModFacts& facts, const DuskglassFeed& release, bool reinstall_requested) {
    const auto available = parse_mod_version(release.version);
    if (!facts.installed) {
        return available.has_value();
    }
    if (reinstall_requested) {
        return true;
    }
    return available && *available > *facts.installed && (!facts.hold || *available > *facts.hold);
}

}  // namespace

ModFacts read_mod_facts(const std::filesystem::path& game_dir) {
    std::error_code error;
    ModFacts facts;
    facts.installed = installed_version(game_dir);
    facts.hold = hold_version(game_dir);
    facts.data_files_present =
        std::filesystem::exists(path_any_case(game_dir, k_lamp_data), error) &&
        std::filesystem::exists(path_any_case(game_dir, k_liquid_data), error);
    return facts;
}

std::vector<ModStep> plan_contribution(bool wants_mod, const ModFacts& facts,
                                       const std::optional<DuskglassFeed>& release,
                                       bool reinstall_requested) {
    std::vector<ModStep> steps;
    if (!wants_mod) {
        return steps;
    }
    const ModStep setup{StepKind::setup, std::string(k_mod_name), 0, std::nullopt, std::nullopt};
    if (release && wants_install(facts, *release, reinstall_requested)) {
        std::optional<std::string> from;
        if (facts.installed) {
            from = mod_version_text(*facts.installed);
        }
        steps.push_back({StepKind::duskglass, std::string(k_mod_name), release->size,
                         std::move(from), release->version});
        steps.push_back(setup);
    } else if (facts.installed && !facts.data_files_present) {
        steps.push_back(setup);
    }
    return steps;
}

std::vector<ModStep> plan_contribution(bool wants_mod, const std::filesystem::path& game_dir,
                                       const std::optional<DuskglassFeed>& release,
                                       bool reinstall_requested) {
    if (!wants_mod) {
        return {};
    }
    return plan_contribution(wants_mod, read_mod_facts(game_dir), release, reinstall_requested);
}

ModPlan mod_plan(const Prefs& prefs, const std::filesystem::path& game_dir,
                 const std::optional<DuskglassFeed>& release, bool reinstall_requested) {
    const auto facts = read_mod_facts(game_dir);
    return ModPlan{
        .present = release.has_value() || facts.installed.has_value(),
        .steps = plan_contribution(prefs.duskglass, facts, release, reinstall_requested)};
}

}  // namespace morvathen::duskglass
