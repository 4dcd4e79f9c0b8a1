#include "core/duskglass/backups.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "core/duskglass/added_list.hpp"
#include "core/duskglass/backup_lists.hpp"
#include "tests/support/duskglass_folder.hpp"

namespace morvathen::duskglass {
namespace {

namespace fs = std::filesystem;

void age(const fs::path& path, int hours) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
}

TEST(Backups, NamesCarryTheReplacedVersion) {
    EXPECT_EQ(backup_folder_name(parse_mod_version("0.7").value()), "Duskglass-0.7.0");
    struct Case {
        const char* name;
        const char* version;
    };
    const Case cases[] = {
        {"Duskglass-0.7.0", "0.7.0"}, {"Duskglass-Duskglass-0.6.1.2", "0.6.1.2"},
        {"Duskglass-", "0.0.0"},      {"Duskglass-next", "0.0.0"},
        {"0.5.0", "0.5.0"},           {"duskglass-0.5.0", "0.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mod_version_text(backup_version_from_name(c.name)), c.version);
    }
}

TEST(Backups, NewestByModificationTimeWins) {
    test::DuskglassFolder game;
    const auto root = game / "Morvathen/backup";
    EXPECT_EQ(newest_backup(root), std::nullopt);  // no root at all
    game.write("Morvathen/backup/stray.txt", "a file is no backup");
    EXPECT_EQ(newest_backup(root), std::nullopt);

    game.write("Morvathen/backup/Duskglass-0.9.0/MistShade.ini", "x");
    game.write("Morvathen/backup/Duskglass-0.6.0/MistShade.ini", "y");
    game.write("Morvathen/backup/Duskglass-0.7.0/MistShade.ini", "z");
    age(root / "Duskglass-0.9.0", 3);
    age(root / "Duskglass-0.6.0", 1);
    age(root / "Duskglass-0.7.0", 2);
    age(root / "stray.txt", 0);
    EXPECT_EQ(newest_backup(root), root / "Duskglass-0.6.0");
    EXPECT_EQ(backups_newest_first(root),
              (std::vector<fs::path>{root / "Duskglass-0.6.0", root / "Duskglass-0.7.0",
                                     root / "Duskglass-0.9.0"}));

    prune_backups(root);
    EXPECT_TRUE(game.has("Morvathen/backup/Duskglass-0.6.0"));
    EXPECT_TRUE(game.has("Morvathen/backup/Duskglass-0.7.0"));
    EXPECT_FALSE(game.has("Morvathen/backup/Duskglass-0.9.0"));
    EXPECT_TRUE(game.has("Morvathen/backup/stray.txt"));
}

TEST(Backups, ListsFilesBelowAFolder) {
    test::DuskglassFolder game;
    game.write("b/MistShade.ini", "1");
    game.write("b/Duskglass/defaults/MistShade.ini", "2");
    game.write("b/version.dll", "3");
    fs::create_directories(game / "b/empty");
    auto files = files_below(game / "b");
    std::ranges::sort(files);
    EXPECT_EQ(files, (std::vector<std::string>{"Duskglass/defaults/MistShade.ini", "MistShade.ini",
                                               "version.dll"}));
    EXPECT_TRUE(files_below(game / "missing").empty());
}

TEST(AddedList, WritesAndReadsNames) {
    EXPECT_EQ(added_list_text({}), "\r\n");
    EXPECT_EQ(added_list_text({"Duskglass/new.txt", "lampdata.bin"}),
              "Duskglass/new.txt\r\nlampdata.bin\r\n");
    EXPECT_EQ(added_list_names("  Duskglass\\new.txt \r\n\r\n/lampdata.bin\r\n\r\n"),
              (std::vector<std::string>{"Duskglass/new.txt", "lampdata.bin"}));
    // Names that would leave the game folder are never handed on for deletion.
    EXPECT_EQ(added_list_names("../Wow.exe\r\nC:/Windows/x.dll\r\nok.txt\r\n"),
              (std::vector<std::string>{"ok.txt"}));
}

// The same list is the install journal, whose names are moved into place: one that Windows reads
// as another file or as a device is never handed on.
TEST(AddedList, HandsOnOnlyPlainRelativeNames) {
    const std::string text = std::string("tool.dll\0.txt\r\n", 15) +
                             "CON\r\nDuskglass/aux.fx\r\nx.txt.\r\nMORVAT~1/hold.txt\r\n"
                             "bell\x07.txt\r\nx.txt:stream\r\n./Duskglass/./a.txt\r\n"
                             "Duskglass\\b.txt\r\n";
    EXPECT_EQ(added_list_names(text),
              (std::vector<std::string>{"Duskglass/a.txt", "Duskglass/b.txt"}));
}

TEST(BackupLists, SplitReplacedFromAdded) {
    const std::set<std::string_view> in_game = {"version.dll", "MistShade.dll", "MistShade.ini",
                                                "MistShade-regions.ini", "Duskglass/old.txt"};
    const auto exists = [&](std::string_view name) { return in_game.contains(name); };
    const auto lists = backup_lists(
        {"version.dll", "MistShade.dll", "MistShade.ini", "Duskglass/new.txt", "lampdata.txt"},
        exists);
    EXPECT_EQ(lists.backup, (std::vector<std::string>{"MistShade-regions.ini", "MistShade.dll",
                                                      "MistShade.ini", "version.dll"}));
    EXPECT_EQ(lists.added, (std::vector<std::string>{"Duskglass/new.txt", "lampdata.txt"}));

    const auto fresh = backup_lists({"a.txt"}, [](std::string_view) { return false; });
    EXPECT_TRUE(fresh.backup.empty());
    EXPECT_EQ(added_list_text(fresh.added), "a.txt\r\n");
}

}  // namespace
}  // namespace morvathen::duskglass
