#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/duskglass/package_reader.hpp"
#include "app/duskglass/staged_install.hpp"
#include "core/basics/error.hpp"
#include "core/duskglass/mod_version.hpp"
#include "core/duskglass/set_values.hpp"

namespace morvathen::duskglass {

// What the install sets in `MistShade.ini` as it stages it, so that the commit moves in the text
// the job's end would write: a power cut between the two cannot leave the package's own switches.
struct StagedSettings {
    SettingPairs values;
    std::optional<std::string> first_install_preset;  // its values, on a first install only
};

// Installs a checked package's files into the game folder as `version`: backs up what an
// update replaces (with `added.txt`), writes only files whose bytes differ, merges the settings
// files with the player's, records the version and keeps the two newest backups. Answers true
// for a first install. First completes an install a kill interrupted. The new files are staged
// in the work folder and moved into place by rename after a journal names them, so that a
// failure or a kill leaves the old version, or one the next start completes.
Result<bool> install_entries(const std::filesystem::path& game_dir,
                             const std::vector<PackageEntry>& entries, const ModVersion& version,
                             const InstallProbe& probe = {}, const StagedSettings& settings = {});

// Reads the package file and installs it.
Result<bool> install_package(const std::filesystem::path& game_dir,
                             const std::filesystem::path& zip_file, const ModVersion& version,
                             const InstallProbe& probe = {}, const StagedSettings& settings = {});

}  // namespace morvathen::duskglass
