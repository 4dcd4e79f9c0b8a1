#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/duskglass/mod_version.hpp"

namespace morvathen::duskglass {

// "Duskglass-0.7.0": the backup folder of the version an install replaced.
std::string backup_folder_name(const ModVersion& version);

// The version a backup folder's name carries: leading "Duskglass-" repetitions removed, the
// rest parsed; 0.0.0 when it does not parse.
ModVersion backup_version_from_name(std::string_view name);

// The folders directly inside the backup root, newest last-write time first (plain files are
// not backups). Empty when the root cannot be listed.
std::vector<std::filesystem::path> backups_newest_first(const std::filesystem::path& root);

// The backup a rollback restores: the newest, when any.
std::optional<std::filesystem::path> newest_backup(const std::filesystem::path& root);

// Removes all but the `keep` newest backups with their contents, ignoring failures.
void prune_backups(const std::filesystem::path& root, std::size_t keep = 2);

// Every file below `folder`, depth first, as "/"-separated paths relative to it.
std::vector<std::string> files_below(const std::filesystem::path& folder);

}  // namespace morvathen::duskglass
