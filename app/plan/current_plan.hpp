#pragma once

#include "app/site/site_config.hpp"
#include "app/state/site_data.hpp"
#include "core/game_folder/game_check.hpp"
#include "core/plan/patch_plan.hpp"
#include "core/prefs/prefs.hpp"

namespace morvathen {

// The plan for the game folder as it stands, from the preferences and one consistent view of
// the site data: the status snapshot shows it and the play job runs it. `check` is the check of
// `prefs.game_dir`; without a folder, or with a check that is not ok, nothing is planned.
// Archives' digests come from `digests` (the cache) when given.
Plan current_plan(const Prefs& prefs, const SiteData& site, const SiteConfig& config,
                  const GameCheck& check, bool reinstall_requested, FileDigests* digests = nullptr);

}  // namespace morvathen
