#include "app/duskglass/setup_command.hpp"

#include <algorithm>

#include "core/basics/any_case_path.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/play/windows_path.hpp"

namespace morvathen::duskglass {

namespace fs = std::filesystem;

std::string native_path(const fs::path& path) {
    return fs::path(path).make_preferred().string();
}

PathForm wine_path_form(std::optional<fs::path> prefix) {
    return
        [prefix = std::move(prefix)](const fs::path& path) { return windows_path(path, prefix); };
}

PathForm path_form_for(const GameCommand& tool_command, const fs::path& game_dir) {
    if (tool_command.program == extraction_tool(game_dir)) {
        return native_path;
    }
    for (const auto& [name, value] : tool_command.environment) {
        if (name == "WINEPREFIX" && !value.empty()) {
            return wine_path_form(fs::path(value));
        }
    }
    return wine_path_form(wine_prefix_of(game_dir));
}

fs::path extraction_tool(const fs::path& game_dir) {
    return path_any_case(game_dir, "Duskglass/lamp_extract.exe");
}

std::vector<std::string> setup_arguments(const fs::path& game_dir, const std::string& locale,
                                         const PathForm& full_path) {
    return {"--data",
            full_path(data_folder(game_dir)),
            "--out",
            full_path(path_any_case(game_dir, k_lamp_data)),
            "--liquids",
            full_path(path_any_case(game_dir, k_liquid_data)),
            "--liquid-maps",
            "0,1,530,571",
            "--water-textures",
            full_path(path_any_case(game_dir, "Duskglass")),
            "--stamp",
            full_path(path_any_case(game_dir, "Duskglass/setup.stamp")),
            "--locale",
            locale,
            "--background"};
}

GameCommand tool_command(GameCommand game, const fs::path& game_dir,
                         const std::vector<std::string>& arguments) {
    const fs::path program = game_program(game_dir);
    const fs::path tool = extraction_tool(game_dir);
    if (game.program == program) {
        game.program = tool;
    } else {
        auto at = std::ranges::find(game.arguments, program.string());
        if (at != game.arguments.end()) {
            *at = tool.string();
        } else {
            // A runner that starts the game by itself gets the tool as its last argument.
            game.arguments.push_back(tool.string());
        }
    }
    game.arguments.insert(game.arguments.end(), arguments.begin(), arguments.end());
    game.working_folder = game_dir;
    return game;
}

}  // namespace morvathen::duskglass
