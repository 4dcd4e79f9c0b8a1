#pragma once

#include <filesystem>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// Deletes the mod's files from the game folder in a fixed order; the first listed file that
// exists and cannot be deleted stops it with "cannotWrite" and that name, touching nothing
// later. Then removes the mod's folders, its version and hold files and the backups, ignoring
// failures. Works whether or not the mod counts as installed.
Result<> uninstall_files(const std::filesystem::path& game_dir);

}  // namespace morvathen::duskglass
