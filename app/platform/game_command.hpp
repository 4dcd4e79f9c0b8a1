#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"
#include "core/play/game_runner.hpp"

namespace morvathen::platform {

// The command that starts the game of this folder on this system, with the preference
// `startWith`; "noRunner" when its program cannot be found.
Result<GameCommand> game_command(const std::filesystem::path& game_dir,
                                 const std::optional<std::string>& start_with);

inline constexpr std::string_view k_needs_32bit_wine =
    "this game needs 32-bit Wine: install wine32";

// Fails with k_needs_32bit_wine when the folder's Wow.exe is a 32-bit program and the command's
// Wine cannot run one (no 32-bit loader, or this system refuses to run it).
Result<> check_runner_runs_game(const GameCommand& command, const std::filesystem::path& game_dir);

}  // namespace morvathen::platform
