#include "core/duskglass/snapshot_record.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/duskglass_folder.hpp"

namespace morvathen::duskglass {
namespace {

TEST(DuskglassSnapshot, WithoutAGameFolder) {
    DuskglassFeed feed;
    feed.version = "0.7.1";
    const Json record = duskglass_snapshot(std::nullopt, feed);
    EXPECT_EQ(
        dump_compact(record),
        R"({"installed":null,"available":{"version":"0.7.1","date":"","url":"","size":0,"sha256":"","notes":"","source":"","credits":""},"enabled":false,"held":false,"backup":false})");
    EXPECT_EQ(duskglass_snapshot(std::nullopt, std::nullopt).at("available"), nullptr);
}

TEST(DuskglassSnapshot, ReadsTheGameFolder) {
    test::DuskglassFolder game;
    EXPECT_EQ(dump_compact(duskglass_snapshot(game.path(), std::nullopt)),
              R"({"installed":null,"available":null,"enabled":false,"held":false,"backup":false})");

    game.install_mod("0.7.1", "[MistShade]\r\nQuality=3\r\n");
    game.write("Morvathen/hold.txt", "0.7.2");
    EXPECT_EQ(
        dump_compact(duskglass_snapshot(game.path(), std::nullopt)),
        R"({"installed":"0.7.1","available":null,"enabled":true,"held":true,"backup":false})");
}

TEST(DuskglassSnapshot, BackupOnlyWhenABackupFolderExists) {
    test::DuskglassFolder game;
    game.install_mod("0.7.1", "[MistShade]\r\n");
    // A plain file in the backup root is no backup to roll back to.
    game.write("Morvathen/backup/Duskglass-0.7.0", "not a folder");
    EXPECT_EQ(duskglass_snapshot(game.path(), std::nullopt).at("backup"), false);

    std::filesystem::remove(game.path() / "Morvathen/backup/Duskglass-0.7.0");
    game.write("Morvathen/backup/Duskglass-0.7.0/MistShade.dll", "old");
    EXPECT_EQ(duskglass_snapshot(game.path(), std::nullopt).at("backup"), true);
}

TEST(DuskglassSnapshot, EnabledUnlessPlainGameIsOne) {
    struct Case {
        const char* settings;
        bool enabled;
    };
    const Case cases[] = {
        {"[MistShade]\nPlainGame=1\n", false},
        {"[mistshade]\nPlainGame = 1 \n", false},
        {"[MistShade]\nPlainGame=0\n", true},
        {"[MistShade]\nPlainGame=true\n", true},
        {"[MistShade]\nplaingame=1\n", true},
        {"[Other]\nPlainGame=1\n", true},
        {"", true},
    };
    test::DuskglassFolder game;
    EXPECT_FALSE(mod_enabled(game.path()));  // no MistShade.ini
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        game.write("MistShade.ini", c.settings);
        EXPECT_EQ(mod_enabled(game.path()), c.enabled);
    }
}

}  // namespace
}  // namespace morvathen::duskglass
