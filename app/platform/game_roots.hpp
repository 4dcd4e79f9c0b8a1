#pragma once

#include <filesystem>
#include <vector>

namespace morvathen::platform {

// Where to look for game folders, in search order: the user's own folders first, then the
// system's drive-like places. Only folders that exist are listed.
std::vector<std::filesystem::path> game_scan_roots();

}  // namespace morvathen::platform
