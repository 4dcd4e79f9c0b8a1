#pragma once

#include <filesystem>
#include <vector>

#include "app/duskglass/package_reader.hpp"
#include "app/duskglass/staged_install.hpp"
#include "core/basics/error.hpp"
#include "core/duskglass/mod_version.hpp"

namespace morvathen::duskglass {

// Installs a checked package's files into the game folder as `version`: backs up what an
// update replaces (with `added.txt`), writes only files whose bytes differ, merges the settings
// files with the player's, records the version and keeps the two newest backups. Answers true
// for a first install. First completes an install a kill interrupted. The new files are staged
// in the work folder and moved into place by rename after a journal names them, so that a
// failure or a kill leaves the old version, or one the next start completes.
Result<bool> install_entries(const std::filesystem::path& game_dir,
                             const std::vector<PackageEntry>& entries, const ModVersion& version,
                             const InstallProbe& probe = {});

// Reads the package file and installs it.
Result<bool> install_package(const std::filesystem::path& game_dir,
                             const std::filesystem::path& zip_file, const ModVersion& version,
                             const InstallProbe& probe = {});

}  // namespace morvathen::duskglass
