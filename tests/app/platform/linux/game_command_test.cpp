#include "app/platform/game_command.hpp"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(command) << command.error().full_text();
    EXPECT_EQ(command->program, script);
    EXPECT_EQ(command->arguments, std::vector<std::string>{(game / "Wow.exe").string()});
    EXPECT_EQ(command->working_folder, game);

    for (const auto& start_with : {plain, folder.path(), folder.path() / "missing"}) {
        SCOPED_TRACE(start_with.string());
        const auto refused = game_command(game, start_with.string());
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().full_text(), "noRunner|");
    }
}

}  // namespace
}  // namespace morvathen::platform
