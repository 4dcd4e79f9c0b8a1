#pragma once

#include <filesystem>

#include "core/basics/error.hpp"
#include "core/duskglass/mod_version.hpp"

namespace morvathen::duskglass {

// Restores the newest backup into the game folder: deletes the files the later install added,
// copies the backed-up files back, records the backup's version as installed and the version
// it replaces as held, and removes the backup. Answers the version now installed.
// "notInstalled" without the mod, "noBackup" without a backup folder.
// A journal written first makes it all or nothing across a crash or a power cut.
Result<ModVersion> rollback_files(const std::filesystem::path& game_dir);

// Completes a rollback a crash interrupted (or a failure stopped), from the backup its journal
// names. Answers true when there was one; fails as the rollback fails, the journal staying.
Result<bool> finish_unfinished_rollback(const std::filesystem::path& game_dir);

}  // namespace morvathen::duskglass
