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

}  // namespace morvathen::platform
