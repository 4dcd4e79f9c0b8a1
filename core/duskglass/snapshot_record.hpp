#pragma once

#include <filesystem>
#include <optional>

#include "core/basics/json.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen::duskglass {

// Whether the mod draws: `MistShade.ini` reads and its `MistShade` section does not hold
// `PlainGame` (spelled exactly so) set to "1".
bool mod_enabled(const std::filesystem::path& game_dir);

// The snapshot's `duskglass` member: `installed` (version text or null), `available` (the
// channel's release or null), `enabled`, `held`, `backup` (a rollback has a version to restore).
// Without a game folder: null, false, false, false.
Json duskglass_snapshot(const std::optional<std::filesystem::path>& game_dir,
                        const std::optional<DuskglassFeed>& available);

}  // namespace morvathen::duskglass
