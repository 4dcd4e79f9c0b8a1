#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"
#include "core/update/launcher_update.hpp"

namespace morvathen {

// The Windows form runs the release's installer in this mode instead of replacing files.
inline constexpr std::string_view k_windows_install_mode = "passive";

// Finds, verifies and installs launcher releases. Not a facility of the system: the launcher's
// own, composed beside the platform by the shells. Every failure's outermost message is the text
// the page receives.
class Updater {
public:
    // Called for every received piece of the package: its length and the declared total (0 when
    // the site declares none).
    using ChunkReport = std::function<void(std::uint64_t received, std::uint64_t total)>;

    virtual ~Updater() = default;
    // Asks the release description at `endpoint`; nothing when the running launcher is current.
    virtual Result<std::optional<update::LauncherUpdate>> check(const std::string& endpoint) = 0;
    // Downloads the package, verifies its signature with the built-in key and installs it.
    virtual Result<> download_and_install(const update::LauncherUpdate& update,
                                          const ChunkReport& on_chunk) = 0;
    // The program to start in place of this process once an install succeeded, or nothing.
    virtual std::optional<std::filesystem::path> restart_program() const = 0;
};

}  // namespace morvathen
