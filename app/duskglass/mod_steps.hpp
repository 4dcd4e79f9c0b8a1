#pragma once

#include <cstdint>
#include <filesystem>

#include "core/basics/error.hpp"

namespace morvathen {

class App;

// The "duskglass" plan step: downloads the available release into `Morvathen/download`,
// checks and installs it, then removes the package and the hold and clears the reinstall
// request. Answers whether this was the mod's first install. `index` and `count` place the step
// in the plan for the progress events; `limit` is the speed limit read when the play started.
Result<bool> run_duskglass_step(App& app, const std::filesystem::path& game_dir,
                                std::uint32_t index, std::uint32_t count, std::uint64_t limit);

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
