#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/play/game_runner.hpp"

namespace morvathen::duskglass {

// `Duskglass/lamp_extract.exe` of a game folder.
std::filesystem::path extraction_tool(const std::filesystem::path& game_dir);

// How a full path is written for the tool.
using PathForm = std::function<std::string(const std::filesystem::path&)>;
// The system's own form, with its separator.
std::string native_path(const std::filesystem::path& path);
// The form the tool sees when a runner (Wine) starts it: Windows paths for that prefix.
PathForm wine_path_form(std::optional<std::filesystem::path> prefix);
// The form for the tool started by this command: Windows paths when a runner starts it.
PathForm path_form_for(const GameCommand& tool_command, const std::filesystem::path& game_dir);

// The tool's 15 arguments: the game's data, the two output files, the liquid maps, the water
// textures, the stamp, the locale and "--background"; full paths in the given form.
std::vector<std::string> setup_arguments(const std::filesystem::path& game_dir,
                                         const std::string& locale,
                                         const PathForm& form = native_path);

// The game's command turned into the tool's: the tool takes the place of `Wow.exe` (as the
// program itself, or as the runner's argument), followed by the arguments, in the game folder.
GameCommand tool_command(GameCommand game, const std::filesystem::path& game_dir,
                         const std::vector<std::string>& arguments);

}  // namespace morvathen::duskglass
