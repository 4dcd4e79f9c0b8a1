#pragma once

#include <filesystem>

namespace morvathen {

// Whether the launcher can write in a game folder: a probe file made and removed in the folder
// and in its work folder when there is one (which may lie on another disk). Leaves nothing
// behind. Proves what permissions alone cannot tell: a read-only mount, another owner, rules of
// the system that refuse writes.
bool can_write_in_game_folder(const std::filesystem::path& game);

}  // namespace morvathen
