#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen {

// How the game process is made: the program, its arguments, the variables added to the
// launcher's environment and the working folder.
struct GameCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    std::filesystem::path working_folder;

    bool operator==(const GameCommand&) const = default;
};

// Whether a program exists at the path (and may be run).
using ProgramExists = std::function<bool(const std::filesystem::path&)>;

// The Windows form: `Wow.exe` itself, without arguments.
Result<GameCommand> native_game_command(const std::filesystem::path& game_dir,
                                        const ProgramExists& exists);

struct LinuxRunnerContext {
    std::optional<std::string> start_with;     // the preference `startWith`
    std::string path_variable;                 // the launcher's PATH
    std::optional<std::string> dll_overrides;  // the launcher's WINEDLLOVERRIDES
    ProgramExists exists;
};

// Linux: the `startWith` program given `Wow.exe`, else the first Wine found; "noRunner" when
// there is no such program. Either gets the game's prefix and the menu-entry override.
Result<GameCommand> linux_game_command(const std::filesystem::path& game_dir,
                                       const LinuxRunnerContext& context);

// The system's Wine: /usr/bin/wine, /usr/local/bin/wine, then `wine` on the PATH.
std::optional<std::filesystem::path> system_wine(std::string_view path_variable,
                                                 const ProgramExists& exists);

// The Wine prefix whose drive_c holds the game folder, as written or with its links resolved.
std::optional<std::filesystem::path> wine_prefix_of(const std::filesystem::path& game_dir);
// The WINEDLLOVERRIDES value that keeps Wine from adding desktop menu entries, or nothing when
// the player's own value already decides about winemenubuilder.
std::optional<std::string> menu_builder_overrides(const std::optional<std::string>& player_value);
// The first program of that name in a PATH value; empty and relative entries are skipped.
std::optional<std::filesystem::path> find_on_path(std::string_view name,
                                                  std::string_view path_variable,
                                                  const ProgramExists& exists);

// The macOS runner forms.
namespace macos {
struct OpenApp {
    std::filesystem::path app;
};
struct OpenGameWithApp {
    std::filesystem::path app;
};
struct CrossOverBottle {
    std::string bottle;
};
struct WrapperWine {
    std::string support_folder;
    std::filesystem::path prefix;
};
struct SystemWine {
    std::filesystem::path prefix;
};
using Runner = std::variant<OpenApp, OpenGameWithApp, CrossOverBottle, WrapperWine, SystemWine>;

// The 13 places a system Wine is looked for, in order.
std::vector<std::filesystem::path> system_wine_paths();
}  // namespace macos

Result<GameCommand> macos_game_command(const macos::Runner& runner,
                                       const std::filesystem::path& game_dir,
                                       const std::filesystem::path& home,
                                       const ProgramExists& exists);

}  // namespace morvathen
