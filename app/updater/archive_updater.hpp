#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/platform/platform.hpp"
#include "app/platform/updater.hpp"
#include "app/site/site_config.hpp"

namespace morvathen {

struct UpdaterSettings {
    SiteConfig site;
    std::string pubkey;  // Base64 of the minisign public key file
    std::string running_version;
    std::filesystem::path work_folder;     // where the package is downloaded
    std::filesystem::path install_folder;  // the installed files that a release replaces
    std::string program;                   // the launcher's file name in the installed folder
};

// Downloads, verifies and stages a signed release archive, then swaps it over the installed
// files.
std::unique_ptr<platform::Updater> make_updater(UpdaterSettings settings);

// The settings of this build and this process: the build's site and key, the data folder as
// work folder and the folder of the running executable.
UpdaterSettings updater_settings_from_build();

// This system's facilities with the launcher's own updater, as the shells start them.
Platform make_launcher_platform();

}  // namespace morvathen
