#include "core/play/game_runner.hpp"

#include <algorithm>
#include <cctype>

#include "core/game_folder/game_layout.hpp"

namespace morvathen {

namespace {

using std::filesystem::path;

constexpr std::string_view k_menu_builder = "winemenubuilder.exe=d";

std::unexpected<Error> no_runner() {
    return fail_coded("noRunner");
}

std::optional<path> first_existing(const std::vector<path>& candidates,
                                   const ProgramExists& exists) {
    for (const auto& candidate : candidates) {
        if (exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    const auto found =
        std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        });
    return found != text.end();
}

// Every runner gets them, the player's own program too: a Wine picked by hand, or a script
// that calls one, must run the game in the prefix that holds it (a first start elsewhere builds
// a new prefix, another Wine may upgrade it) and keep Wine from adding menu entries.
GameCommand game_command_for(const path& program, const path& game_dir,
                             const LinuxRunnerContext& context) {
    GameCommand command{.program = program,
                        .arguments = {game_program(game_dir).string()},
                        .working_folder = game_dir};
    if (auto prefix = wine_prefix_of(game_dir)) {
        command.environment.emplace_back("WINEPREFIX", prefix->string());
    }
    if (auto overrides = menu_builder_overrides(context.dll_overrides)) {
        command.environment.emplace_back("WINEDLLOVERRIDES", *overrides);
    }
    return command;
}

// The prefix whose drive_c the path lies in, as written.
std::optional<path> prefix_above(const path& folder) {
    for (path at = folder.lexically_normal(); at.has_relative_path(); at = at.parent_path()) {
        if (at.filename() == "drive_c") {
            return at.parent_path();
        }
    }
    return std::nullopt;
}

}  // namespace

Result<GameCommand> native_game_command(const path& game_dir, const ProgramExists& exists) {
    const path program = game_program(game_dir);
    if (!exists(program)) {
        return no_runner();
    }
    return GameCommand{.program = program, .working_folder = game_dir};
}

Result<GameCommand> linux_game_command(const path& game_dir, const LinuxRunnerContext& context) {
    const bool has_start_with =
        context.start_with && context.start_with->find_first_not_of(" \t\r\n") != std::string::npos;
    std::optional<path> program;
    if (!has_start_with) {
        program = system_wine(context.path_variable, context.exists);
    } else if (context.start_with->find('/') != std::string::npos) {
        if (context.exists(*context.start_with)) {
            program = path(*context.start_with);
        }
    } else {
        program = find_on_path(*context.start_with, context.path_variable, context.exists);
    }
    if (!program) {
        return no_runner();
    }
    return game_command_for(*program, game_dir, context);
}

std::optional<path> system_wine(std::string_view path_variable, const ProgramExists& exists) {
    if (auto wine = first_existing({"/usr/bin/wine", "/usr/local/bin/wine"}, exists)) {
        return wine;
    }
    return find_on_path("wine", path_variable, exists);
}

std::optional<path> wine_prefix_of(const path& game_dir) {
    // As written first: a game linked into drive_c from another disk runs in that prefix.
    if (auto prefix = prefix_above(game_dir)) {
        return prefix;
    }
    std::error_code error;
    const path real = std::filesystem::weakly_canonical(game_dir, error);
    return error ? std::nullopt : prefix_above(real);
}

std::optional<std::string> menu_builder_overrides(const std::optional<std::string>& player_value) {
    if (!player_value || player_value->empty()) {
        return std::string(k_menu_builder);
    }
    if (contains_ignoring_case(*player_value, "winemenubuilder")) {
        return std::nullopt;
    }
    return *player_value + ";" + std::string(k_menu_builder);
}

std::optional<path> find_on_path(std::string_view name, std::string_view path_variable,
                                 const ProgramExists& exists) {
    while (true) {
        const auto end = path_variable.find(':');
        const auto entry = path_variable.substr(0, end);
        if (!entry.empty() && entry.front() == '/') {
            const path candidate = path(entry) / name;
            if (exists(candidate)) {
                return candidate;
            }
        }
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        path_variable.remove_prefix(end + 1);
    }
}

namespace macos {

std::vector<path> system_wine_paths() {
    const std::vector<std::string> apps = {"Wine Stable", "Wine Staging", "Wine Devel",
                                           "Wine Crossover"};
    std::vector<path> paths;
    for (const std::string program : {"wine", "wine64"}) {
        paths.emplace_back("/opt/homebrew/bin/" + program);
        paths.emplace_back("/usr/local/bin/" + program);
        for (const auto& app : apps) {
            paths.emplace_back("/Applications/" + app + ".app/Contents/Resources/wine/bin/" +
                               program);
        }
    }
    paths.emplace_back("/usr/bin/wine");
    return paths;
}

}  // namespace macos

Result<GameCommand> macos_game_command(const macos::Runner& runner, const path& game_dir,
                                       const path& home, const ProgramExists& exists) {
    const std::string game = game_program(game_dir).string();
    const path open = "/usr/bin/open";
    GameCommand command{.working_folder = game_dir};
    std::optional<path> program;
    if (const auto* app = std::get_if<macos::OpenApp>(&runner)) {
        program = open;
        command.arguments = {"-a", app->app.string()};
    } else if (const auto* with_app = std::get_if<macos::OpenGameWithApp>(&runner)) {
        program = open;
        command.arguments = {"-a", with_app->app.string(), game};
    } else if (const auto* bottle = std::get_if<macos::CrossOverBottle>(&runner)) {
        const path inside = "Contents/SharedSupport/CrossOver/bin/wine";
        program = first_existing({path("/Applications/CrossOver.app") / inside,
                                  home / "Applications/CrossOver.app" / inside},
                                 exists);
        command.arguments = {"--bottle", bottle->bottle, game};
    } else if (const auto* wrapper = std::get_if<macos::WrapperWine>(&runner)) {
        program = home / "Library/Application Support" / wrapper->support_folder /
                  "Libraries/Wine/bin/wine64";
        command.arguments = {game};
        command.environment = {{"WINEPREFIX", wrapper->prefix.string()}};
    } else if (const auto* wine = std::get_if<macos::SystemWine>(&runner)) {
        program = first_existing(macos::system_wine_paths(), exists);
        command.arguments = {game};
        command.environment = {{"WINEPREFIX", wine->prefix.string()}};
    }
    if (!program || !exists(*program)) {
        return no_runner();
    }
    command.program = *program;
    return command;
}

}  // namespace morvathen
