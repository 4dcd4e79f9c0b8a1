#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvathen {

// Whether a running process is the game: named wow.exe in any letter case and, when a game
// folder is chosen, started from that folder (an unknown place counts).
bool counts_as_game(std::string_view name, const std::optional<std::filesystem::path>& executable,
                    const std::optional<std::string>& game_dir);

}  // namespace morvathen
