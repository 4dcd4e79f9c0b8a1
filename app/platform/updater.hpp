#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/site_config.hpp"
#include "core/error.hpp"

namespace morvathen::platform {

// A newer launcher release for this system, as the site describes it.
struct LauncherUpdate {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::string url;
    std::string signature;  // Base64 of the minisign signature file
};

// The Windows form runs the release's installer in this mode instead of replacing files.
inline constexpr std::string_view k_windows_install_mode = "passive";

// Finds, verifies and installs launcher releases. Every failure's outermost message is the text
// the page receives.
class Updater {
public:
    // Called for every received piece of the package: its length and the declared total (0 when
    // the site declares none).
    using ChunkReport = std::function<void(std::uint64_t received, std::uint64_t total)>;

    virtual ~Updater() = default;
    // Asks the release description at `endpoint`; nothing when the running launcher is current.
    virtual Result<std::optional<LauncherUpdate>> check(const std::string& endpoint) = 0;
    // Downloads the package, verifies its signature with the built-in key and installs it.
    virtual Result<> download_and_install(const LauncherUpdate& update,
                                          const ChunkReport& on_chunk) = 0;
    // The program to start in place of this process once an install succeeded, or nothing.
    virtual std::optional<std::filesystem::path> restart_program() const = 0;
};

struct UpdaterSettings {
    SiteConfig site;
    std::string pubkey;  // Base64 of the minisign public key file
    std::string running_version;
    std::filesystem::path work_folder;     // where the package is downloaded
    std::filesystem::path install_folder;  // the installed files that a release replaces
    std::string program;                   // the launcher's file name in the installed folder
};

std::unique_ptr<Updater> make_updater(UpdaterSettings settings);

// The settings of this build and this process: the build's site and key, the data folder as
// work folder and the folder of the running executable.
UpdaterSettings updater_settings_from_build();

}  // namespace morvathen::platform
