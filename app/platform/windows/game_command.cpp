#include "app/platform/game_command.hpp"

namespace morvathen::platform {

// Windows starts Wow.exe itself; `startWith` is for the other systems.
Result<GameCommand> game_command(const std::filesystem::path& game_dir,
                                 const std::optional<std::string>&) {
    return native_game_command(game_dir, [](const std::filesystem::path& program) {
        std::error_code error;
        return std::filesystem::is_regular_file(program, error);
    });
}

// 64-bit Windows runs a 32-bit Wow.exe itself (WoW64): there is no runner to check.
Result<> check_runner_runs_game(const GameCommand&, const std::filesystem::path&) {
    return {};
}

}  // namespace morvathen::platform
