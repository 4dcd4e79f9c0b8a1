#include "app/platform/game_command.hpp"

#include <gtest/gtest.h>

#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::platform {
namespace {

TEST(GameCommandOnLinux, StartWithMustBeARunnableProgram) {
    test::TempDir folder;
    const auto script = folder.write("run-game", "#!/bin/sh\n");
    const auto plain = folder.write("notes.txt", "not a program");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const auto game = folder.path() / "WoW";

    const auto command = game_command(game, script.string());
    ASSERT_THAT(command, test::IsOk());
    EXPECT_EQ(command->program, script);
    EXPECT_EQ(command->arguments, std::vector<std::string>{(game / "Wow.exe").string()});
    EXPECT_EQ(command->working_folder, game);

    for (const auto& start_with : {plain, folder.path(), folder.path() / "missing"}) {
        SCOPED_TRACE(start_with.string());
        const auto refused = game_command(game, start_with.string());
        ASSERT_THAT(refused, test::HasCode("noRunner"));
    }
}

// A player's link to a game inside a prefix (~/Games/WoW to the prefix's drive_c) still runs
// it in that prefix; a game linked into drive_c from elsewhere runs in the prefix it is linked
// into.
TEST(GameCommandOnLinux, FindsTheGamesPrefixThroughLinks) {
    namespace fs = std::filesystem;
    test::TempDir folder;
    const auto script = folder.write("run-game", "#!/bin/sh\n");
    fs::permissions(script, fs::perms::owner_all);
    const auto prefix = folder.path() / "prefixes/wow";
    fs::create_directories(prefix / "drive_c/WoW");
    fs::create_directories(folder.path() / "Games");
    fs::create_directory_symlink(prefix / "drive_c/WoW", folder.path() / "Games/WoW");
    fs::create_directory_symlink(prefix / "drive_c", folder.path() / "Games/C");
    fs::create_directories(folder.path() / "disk/WoW");
    fs::create_directory_symlink(folder.path() / "disk/WoW", prefix / "drive_c/Linked");
    struct Case {
        const char* name;
        fs::path game_dir;
        fs::path prefix;
    };
    const std::vector<Case> cases = {
        {"a link to the game folder", folder.path() / "Games/WoW", fs::canonical(prefix)},
        {"a link to drive_c", folder.path() / "Games/C/WoW", fs::canonical(prefix)},
        {"a game linked into drive_c", prefix / "drive_c/Linked", prefix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& start_with :
             {std::optional<std::string>(script.string()), std::optional<std::string>()}) {
            const auto command = game_command(c.game_dir, start_with);
            if (!command) {
                EXPECT_FALSE(start_with) << command.error().full_text();
                continue;  // no Wine on this machine
            }
            ASSERT_FALSE(command->environment.empty());
            EXPECT_EQ(command->environment.front(),
                      (std::pair<std::string, std::string>("WINEPREFIX", c.prefix.string())));
        }
    }
}

}  // namespace
}  // namespace morvathen::platform
