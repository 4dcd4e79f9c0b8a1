#pragma once

#include <cstdint>
#include <filesystem>

#include "core/error.hpp"

namespace morvathen {

class App;

// The plan's "duskglass" step: downloads the available release into `Morvathen/download`,
// checks and installs it, then removes the package and the hold and clears the reinstall
// request. Answers whether this was a first install. `index` and `count` place the step in the
// plan for the progress events.
Result<bool> run_duskglass_step(App& app, const std::filesystem::path& game_dir,
                                std::uint32_t index, std::uint32_t count);

}  // namespace morvathen
