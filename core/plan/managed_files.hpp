#pragma once

#include <string_view>

#include "core/site/launcher_feed.hpp"

namespace morvathen {

// Whether the launcher may keep this file at all: a path that stays inside the game folder,
// no program or script extension, and a download address on the site (`site_base` is
// "https://host[:port]"). Files that fail are ignored completely.
bool is_allowed(const ManagedFile& file, std::string_view site_base);

// Whether the file is wanted for the chosen realm; `mod_wanted` says whether files that
// require the mod are wanted now.
bool is_wanted(const ManagedFile& file, std::string_view realm_id, bool mod_wanted);

}  // namespace morvathen
