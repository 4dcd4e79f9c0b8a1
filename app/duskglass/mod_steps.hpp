#pragma once

#include <cstdint>
#include <filesystem>

#include "core/basics/error.hpp"
#include "core/duskglass/mod_version.hpp"

namespace morvathen {

class App;

// A downloaded release of the mod, checked against its description, waiting to be installed.
struct FetchedMod {
    std::filesystem::path package;
    duskglass::ModVersion version;
};

// The "duskglass" plan step runs in two halves, so that its download comes before any step that
// changes the game folder. The first downloads the available release into `Morvathen/download`.
// `index` and `count` place the step in the plan for the progress events; `limit` is the speed
// limit read when the play started.
Result<FetchedMod> fetch_duskglass_package(App& app, const std::filesystem::path& game_dir,
                                           std::uint32_t index, std::uint32_t count,
                                           std::uint64_t limit);

// The second half: installs the fetched package, then removes it and the hold and clears the
// reinstall request. Answers whether this was the mod's first install.
Result<bool> install_duskglass_package(App& app, const std::filesystem::path& game_dir,
                                       const FetchedMod& fetched);

// Completes a Duskglass uninstall that was cut short (and then takes the mod out of the player's
// preferences), a rollback, and an install that a kill interrupted after its commit (or drops
// one stopped before it), with a log line; fails, logged, when a file cannot be deleted, copied
// or moved.
Result<> finish_interrupted_install(App& app, const std::filesystem::path& game_dir);

// The "setup" plan step: runs `Duskglass/lamp_extract.exe` through the game's runner with its
// output in `Duskglass/setup.log`, reporting progress toward 95 % over 30 seconds while it
// runs. Succeeds at once without the tool; "setupFailed" when it cannot start or fails.
Result<> run_setup_step(App& app, const std::filesystem::path& game_dir, std::uint32_t index,
                        std::uint32_t count);

}  // namespace morvathen
