#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/basics/error.hpp"
#include "core/play/game_runner.hpp"

namespace morvathen::platform {

// The command that starts the game of this folder on this system, with the preference
// `startWith`; "noRunner" when its program cannot be found.
Result<GameCommand> game_command(const std::filesystem::path& game_dir,
                                 const std::optional<std::string>& start_with);

// When the folder's Wow.exe is a 32-bit program and the command's Wine cannot run one, fails
// with "noWine32" (no 32-bit loader: install wine32) or "no32Bit" (a 32-bit loader this system
// refuses to run), the Wine's program as detail.
Result<> check_runner_runs_game(const GameCommand& command, const std::filesystem::path& game_dir);

}  // namespace morvathen::platform
