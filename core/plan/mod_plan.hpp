#pragma once

#include <filesystem>
#include <optional>

#include "core/plan/patch_plan.hpp"
#include "core/prefs/prefs.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen {

// The graphics mod's contribution to the plan: whether it is present (a release is known or it
// is installed in the game folder) and its "duskglass" and "setup" steps.
ModPlan duskglass_plan_contribution(const Prefs& prefs, const std::filesystem::path& game_dir,
                                    const std::optional<DuskglassFeed>& release,
                                    bool reinstall_requested);

}  // namespace morvathen
