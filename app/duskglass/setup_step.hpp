#pragma once

#include <cstdint>
#include <filesystem>

#include "core/error.hpp"

namespace morvathen {

class App;

// The plan's "setup" step: runs `Duskglass/lamp_extract.exe` through the game's runner with its
// output in `Duskglass/setup.log`, reporting progress toward 95 % over 30 seconds while it
// runs. Succeeds at once without the tool; "setupFailed" when it cannot start or fails.
Result<> run_setup_step(App& app, const std::filesystem::path& game_dir, std::uint32_t index,
                        std::uint32_t count);

}  // namespace morvathen
