#include "app/platform/game_command.hpp"

#include <unistd.h>

#include <cstdlib>

namespace morvathen::platform {

namespace {

std::optional<std::string> variable(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

bool is_program(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

Result<GameCommand> game_command(const std::filesystem::path& game_dir,
                                 const std::optional<std::string>& start_with) {
    return linux_game_command(game_dir, LinuxRunnerContext{
                                            .start_with = start_with,
                                            .path_variable = variable("PATH").value_or(""),
                                            .dll_overrides = variable("WINEDLLOVERRIDES"),
                                            .exists = is_program,
                                        });
}

}  // namespace morvathen::platform
