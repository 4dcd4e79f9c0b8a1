#pragma once

#include <filesystem>
#include <vector>

#include "app/duskglass/package_reader.hpp"
#include "core/basics/error.hpp"
#include "core/duskglass/mod_version.hpp"

namespace morvathen::duskglass {

// Installs a checked package's files into the game folder as `version`: backs up what an
// update replaces (with `added.txt`), writes only files whose bytes differ, merges the settings
// files with the player's, records the version and keeps the two newest backups. Answers true
// for a first install. Not transactional: files written before a failure stay written.
Result<bool> install_entries(const std::filesystem::path& game_dir,
                             const std::vector<PackageEntry>& entries, const ModVersion& version);

// Reads the package file and installs it.
Result<bool> install_package(const std::filesystem::path& game_dir,
                             const std::filesystem::path& zip_file, const ModVersion& version);

}  // namespace morvathen::duskglass
