#pragma once

#include <cstdint>
#include <filesystem>

#include "core/error.hpp"

namespace morvathen {

class App;

// The "duskglass" plan step: downloads and installs the release; answers whether this was the
// mod's first install.
Result<bool> run_duskglass_step(App& app, const std::filesystem::path& game_dir,
                                std::uint32_t index, std::uint32_t count);

// The "setup" plan step: the mod's extraction tool, run through the game's runner.
Result<> run_setup_step(App& app, const std::filesystem::path& game_dir, std::uint32_t index,
                        std::uint32_t count);

}  // namespace morvathen
