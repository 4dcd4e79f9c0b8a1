#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/site/site_config.hpp"
#include "app/updater/updater.hpp"

namespace morvathen {

// The most a release package may weigh, whatever its description says: a launcher with its
// libraries is far below it.
inline constexpr std::uint64_t k_package_ceiling = 256ull * 1024 * 1024;

// The system whose package in a release description is the archive this updater installs.
inline constexpr std::string_view k_archive_platform_key = "linux-x86_64";
// The launcher's program as a release archive holds it, at its top.
inline constexpr std::string_view k_archive_program = "morvathen";

struct UpdaterSettings {
    SiteConfig site;
    std::string pubkey;  // Base64 of the minisign public key file
    std::string running_version;
    std::filesystem::path work_folder;     // where the package is downloaded, and the record
    std::filesystem::path install_folder;  // the installed files that a release replaces
    std::string program;                   // the launcher's file name in the installed folder
    std::uint64_t package_ceiling = k_package_ceiling;
};

// Downloads a signed release archive while verifying it, checks that it is the offered version,
// newer than this one and holding this program, stages it and swaps it over the installed files.
// A version that could not be installed, or that the next start finds not running, is not
// offered again.
std::unique_ptr<Updater> make_updater(UpdaterSettings settings);

// The settings of this build and this process: the build's site and key, the data folder as
// work folder and the folder of the running executable.
UpdaterSettings updater_settings_from_build();

}  // namespace morvathen
