#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/error.hpp"
#include "core/game_runner.hpp"

namespace morvathen::platform {

// The command that starts the game of this folder on this system, with the preference
// `startWith`; "noRunner" when its program cannot be found.
Result<GameCommand> game_command(const std::filesystem::path& game_dir,
                                 const std::optional<std::string>& start_with);

}  // namespace morvathen::platform
