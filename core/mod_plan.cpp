#include "core/mod_plan.hpp"

namespace morvathen {

// The mod's own module replaces this body: it adds the installed state to `present` and plans
// the "duskglass" and "setup" steps.
ModPlan duskglass_plan_contribution(const Prefs&, const std::filesystem::path&,
                                    const std::optional<DuskglassFeed>& release, bool) {
    return ModPlan{.present = release.has_value(), .steps = {}};
}

}  // namespace morvathen
