#include "core/plan/mod_plan.hpp"

#include "core/duskglass/plan_contribution.hpp"

namespace morvathen {

ModPlan duskglass_plan_contribution(const Prefs& prefs, const std::filesystem::path& game_dir,
                                    const std::optional<DuskglassFeed>& release,
                                    bool reinstall_requested) {
    const auto facts = duskglass::read_mod_facts(game_dir);
    return ModPlan{
        .present = release.has_value() || facts.installed.has_value(),
        .steps = duskglass::plan_contribution(prefs.duskglass, facts, release, reinstall_requested)};
}

}  // namespace morvathen
