#include "core/play/game_runner.hpp"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

ProgramExists existing(std::set<std::string> programs) {
    return [programs = std::move(programs)](const std::filesystem::path& path) {
        return programs.contains(path.string());
    };
}

const std::filesystem::path k_game = "/home/ann/Games/WoW";
const std::string k_exe = "/home/ann/Games/WoW/Wow.exe";

TEST(LinuxRunner, ChoosesStartWithThenWine) {
    struct Case {
        const char* name;
        std::optional<std::string> start_with;
        std::set<std::string> programs;
        std::string path_variable;
        std::string program;  // empty: "noRunner"
    };
    const std::vector<Case> cases = {
        {"startWith by path",
         "/opt/tools/run-game",
         {"/opt/tools/run-game", "/usr/bin/wine"},
         "/usr/bin",
         "/opt/tools/run-game"},
        {"startWith by name on PATH",
         "lutris-run",
         {"/usr/local/games/lutris-run"},
         "/usr/bin:/usr/local/games",
         "/usr/local/games/lutris-run"},
        {"startWith missing is no runner even with Wine",
         "/opt/none",
         {"/usr/bin/wine"},
         "/usr/bin",
         ""},
        {"blank startWith means Wine", "  ", {"/usr/bin/wine"}, "", "/usr/bin/wine"},
        {"system Wine first",
         std::nullopt,
         {"/usr/bin/wine", "/usr/local/bin/wine"},
         "",
         "/usr/bin/wine"},
        {"local Wine next",
         std::nullopt,
         {"/usr/local/bin/wine", "/home/ann/bin/wine"},
         "/home/ann/bin",
         "/usr/local/bin/wine"},
        {"Wine on PATH last",
         std::nullopt,
         {"/home/ann/bin/wine"},
         "/usr/bin:/home/ann/bin",
         "/home/ann/bin/wine"},
        {"relative and empty PATH entries are skipped",
         std::nullopt,
         {"bin/wine", "/wine"},
         "bin::.",
         ""},
        {"no Wine at all", std::nullopt, {}, "/usr/bin:/bin", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto command = linux_game_command(k_game, {.start_with = c.start_with,
                                                         .path_variable = c.path_variable,
                                                         .dll_overrides = std::nullopt,
                                                         .exists = existing(c.programs)});
        if (c.program.empty()) {
            ASSERT_THAT(command, test::HasCode("noRunner"));
            continue;
        }
        ASSERT_THAT(command, test::IsOk());
        EXPECT_EQ(command->program, c.program);
        EXPECT_EQ(command->arguments, std::vector<std::string>{k_exe});
        EXPECT_EQ(command->working_folder, k_game);
    }
}

// Whatever starts the game, the player's own program or a script too, runs it in the prefix
// that holds it, without menu entries.
TEST(LinuxRunner, EveryRunnerGetsTheGamesPrefix) {
    struct Case {
        const char* name;
        std::filesystem::path game_dir;
        std::optional<std::string> overrides;
        Env environment;
    };
    const std::vector<Case> cases = {
        {"outside a prefix", k_game, std::nullopt, {{"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}}},
        {"inside a prefix's drive_c",
         "/home/ann/.wine/drive_c/Program Files/WoW",
         std::nullopt,
         {{"WINEPREFIX", "/home/ann/.wine"}, {"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}}},
        {"inside a named prefix",
         "/games/prefixes/wow/drive_c/WoW/",
         std::nullopt,
         {{"WINEPREFIX", "/games/prefixes/wow"}, {"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}}},
        {"drive_c in the name only",
         "/games/drive_c_backup/WoW",
         std::nullopt,
         {{"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}}},
        {"empty player overrides", k_game, "", {{"WINEDLLOVERRIDES", "winemenubuilder.exe=d"}}},
        {"player overrides kept and extended",
         k_game,
         "d3d9=n,b",
         {{"WINEDLLOVERRIDES", "d3d9=n,b;winemenubuilder.exe=d"}}},
        {"player decided about the menu builder", k_game, "WineMenuBuilder.exe=n;d3d9=n", {}},
    };
    const std::set<std::string> programs = {"/usr/bin/wine", "/opt/wine-ge/bin/wine",
                                            "/home/ann/bin/play-wow"};
    const std::vector<std::optional<std::string>> runners = {std::nullopt, "/opt/wine-ge/bin/wine",
                                                             "/home/ann/bin/play-wow"};
    for (const auto& c : cases) {
        for (const auto& start_with : runners) {
            SCOPED_TRACE(std::string(c.name) + ", started with " +
                         start_with.value_or("the system's Wine"));
            const auto command = linux_game_command(c.game_dir, {.start_with = start_with,
                                                                 .path_variable = "",
                                                                 .dll_overrides = c.overrides,
                                                                 .exists = existing(programs)});
            ASSERT_TRUE(command);
            EXPECT_EQ(command->program, start_with.value_or("/usr/bin/wine"));
            EXPECT_EQ(command->environment, c.environment);
        }
    }
}

TEST(NativeRunner, StartsWowItself) {
    const auto command = native_game_command(k_game, existing({k_exe}));
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, (GameCommand{.program = k_exe, .working_folder = k_game}));
    const auto missing = native_game_command(k_game, existing({}));
    ASSERT_THAT(missing, test::HasCode("noRunner"));
}

TEST(MacRunner, CommandForms) {
    const std::filesystem::path home = "/Users/ann";
    const std::string bottle_wine =
        "/Users/ann/Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine";
    const std::string wrapper_wine =
        "/Users/ann/Library/Application Support/Kegworks/Libraries/Wine/bin/wine64";
    struct Case {
        const char* name;
        macos::Runner runner;
        std::set<std::string> programs;
        GameCommand expected;  // empty program: "noRunner"
    };
    const std::vector<Case> cases = {
        {"open an app",
         macos::OpenApp{"/Applications/WoW.app"},
         {"/usr/bin/open"},
         {"/usr/bin/open", {"-a", "/Applications/WoW.app"}, {}, k_game}},
        {"open the game with an app",
         macos::OpenGameWithApp{"/Applications/Wine.app"},
         {"/usr/bin/open"},
         {"/usr/bin/open", {"-a", "/Applications/Wine.app", k_exe}, {}, k_game}},
        {"CrossOver in the user's Applications",
         macos::CrossOverBottle{"WoW"},
         {bottle_wine},
         {bottle_wine, {"--bottle", "WoW", k_exe}, {}, k_game}},
        {"CrossOver in /Applications first",
         macos::CrossOverBottle{"WoW"},
         {bottle_wine, "/Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine"},
         {"/Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine",
          {"--bottle", "WoW", k_exe},
          {},
          k_game}},
        {"no CrossOver", macos::CrossOverBottle{"WoW"}, {}, {}},
        {"wrapper-app Wine",
         macos::WrapperWine{"Kegworks", "/Users/ann/Wrapper/prefix"},
         {wrapper_wine},
         {wrapper_wine, {k_exe}, {{"WINEPREFIX", "/Users/ann/Wrapper/prefix"}}, k_game}},
        {"wrapper-app Wine missing", macos::WrapperWine{"Kegworks", "/p"}, {}, {}},
        {"system Wine prefers wine over wine64",
         macos::SystemWine{"/Users/ann/.wine"},
         {"/usr/local/bin/wine64",
          "/Applications/Wine Staging.app/Contents/Resources/wine/bin/wine"},
         {"/Applications/Wine Staging.app/Contents/Resources/wine/bin/wine",
          {k_exe},
          {{"WINEPREFIX", "/Users/ann/.wine"}},
          k_game}},
        {"system Wine last resort",
         macos::SystemWine{"/p"},
         {"/usr/bin/wine"},
         {"/usr/bin/wine", {k_exe}, {{"WINEPREFIX", "/p"}}, k_game}},
        {"no system Wine", macos::SystemWine{"/p"}, {"/usr/bin/open"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto command = macos_game_command(c.runner, k_game, home, existing(c.programs));
        if (c.expected.program.empty()) {
            ASSERT_THAT(command, test::HasCode("noRunner"));
            continue;
        }
        ASSERT_THAT(command, test::IsOk());
        EXPECT_EQ(*command, c.expected);
    }
}

TEST(MacRunner, SystemWinePathsInOrder) {
    const auto paths = macos::system_wine_paths();
    ASSERT_EQ(paths.size(), 13u);
    EXPECT_EQ(paths.front(), "/opt/homebrew/bin/wine");
    EXPECT_EQ(paths[1], "/usr/local/bin/wine");
    EXPECT_EQ(paths[2], "/Applications/Wine Stable.app/Contents/Resources/wine/bin/wine");
    EXPECT_EQ(paths[5], "/Applications/Wine Crossover.app/Contents/Resources/wine/bin/wine");
    EXPECT_EQ(paths[6], "/opt/homebrew/bin/wine64");
    EXPECT_EQ(paths[7], "/usr/local/bin/wine64");
    EXPECT_EQ(paths[11], "/Applications/Wine Crossover.app/Contents/Resources/wine/bin/wine64");
    EXPECT_EQ(paths.back(), "/usr/bin/wine");
}

}  // namespace
}  // namespace morvathen
