#pragma once

#include <filesystem>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// Deletes the mod's files from the game folder in a fixed order; the first listed file that
// exists and cannot be deleted stops it with "cannotWrite" and that name, touching nothing
// later. Then removes the mod's folders, its version and hold files and the backups, ignoring
// failures. Works whether or not the mod counts as installed.
//
// A journal written before the first deletion and removed after the last makes it all or
// nothing across a crash or a power cut: while the journal is there, the next start completes
// the uninstall. A stop before anything was deleted drops the journal, the mod being whole.
Result<> uninstall_files(const std::filesystem::path& game_dir);

// Completes an uninstall a crash interrupted or a file that could not be deleted stopped.
// Answers true when there was one and it is now complete; fails as `uninstall_files` fails,
// the journal staying for the next try.
Result<bool> finish_unfinished_uninstall(const std::filesystem::path& game_dir);

}  // namespace morvathen::duskglass
