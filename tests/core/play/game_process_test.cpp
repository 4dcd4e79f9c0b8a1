#include "core/play/game_process.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

TEST(GameProcess, NameAndFolderDecide) {
    struct Case {
        const char* name;
        std::string process;
        std::optional<std::filesystem::path> executable;
        std::optional<std::string> game_dir;
        bool counts;
    };
    const std::vector<Case> cases = {
        {"from the game folder", "Wow.exe", "/games/WoW/Wow.exe", "/games/WoW", true},
        {"name in another case", "WOW.EXE", "/games/WoW/WOW.EXE", "/games/WoW", true},
        {"folder in another case", "wow.exe", "/Games/wow/Wow.exe", "/games/WoW", true},
        {"from another folder", "Wow.exe", "/other/Wow.exe", "/games/WoW", false},
        {"any folder without a game folder", "wow.exe", "/other/Wow.exe", std::nullopt, true},
        {"unknown place", "Wow.exe", std::nullopt, "/games/WoW", true},
        {"no parent folder", "Wow.exe", "Wow.exe", "/games/WoW", true},
        {"another program", "Wow-64.exe", "/games/WoW/Wow-64.exe", "/games/WoW", false},
        {"another program without a game folder", "sleep", "/bin/sleep", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(counts_as_game(c.process, c.executable, c.game_dir), c.counts);
    }
}

}  // namespace
}  // namespace morvathen
