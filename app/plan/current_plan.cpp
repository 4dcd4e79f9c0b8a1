#include "app/plan/current_plan.hpp"

#include "core/duskglass/plan_contribution.hpp"

namespace morvathen {

Plan current_plan(const Prefs& prefs, const SiteData& site, const SiteConfig& config,
                  const GameCheck& check, bool reinstall_requested, FileDigests* digests) {
    const std::filesystem::path game_dir = prefs.game_dir.value_or(std::string{});
    GameCheck usable = check;
    usable.ok = check.ok && prefs.game_dir.has_value();
    ModPlan mod;
    if (usable.ok) {
        mod = duskglass::mod_plan(prefs, game_dir, site.duskglass, reinstall_requested);
    }
    return build_plan(PlanInput{.game_dir = game_dir,
                                .check = std::move(usable),
                                .prefs = prefs,
                                .feed = site.feed,
                                .manifest = site.manifest,
                                .site_base = config.base,
                                .mod = std::move(mod),
                                .digests = digests});
}

}  // namespace morvathen
