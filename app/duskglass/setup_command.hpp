#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_runner.hpp"

namespace morvathen::duskglass {

// `Duskglass/lamp_extract.exe` of a game folder.
std::filesystem::path extraction_tool(const std::filesystem::path& game_dir);

// The tool's 15 arguments: the game's data, the two output files, the liquid maps, the water
// textures, the stamp, the locale and "--background"; full paths with the system's separator.
std::vector<std::string> setup_arguments(const std::filesystem::path& game_dir,
                                         const std::string& locale);

// The game's command turned into the tool's: the tool takes the place of `Wow.exe` (as the
// program itself, or as the runner's argument), followed by the arguments, in the game folder.
GameCommand tool_command(GameCommand game, const std::filesystem::path& game_dir,
                         const std::vector<std::string>& arguments);

}  // namespace morvathen::duskglass
