#include <windows.h>

#include <set>

#include "app/platform/files.hpp"
#include "app/platform/windows/wide.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;
namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

WINDOWS_TEST(AReplacementIsANewFileRenamedOverTheOld) {
    const windows_tests::TempFolder temp;
    const auto config = temp.path() / "WTF" / "Config.wtf";
    windows_tests::write_file(config, "old\r\n");
    CHECK(CreateHardLinkW((temp.path() / "kept").c_str(), config.c_str(), nullptr) != 0);

    CHECK(platform::replace_file_durably(config, "new\r\n").has_value());
    CHECK_EQ(windows_tests::read_file(config), std::string("new\r\n"));
    CHECK_EQ(windows_tests::read_file(temp.path() / "kept"), std::string("old\r\n"));
    CHECK(names_in(temp.path() / "WTF") == std::set<std::string>{"Config.wtf"});

    CHECK(platform::replace_file_durably(temp.path() / "a" / "b.txt", "b").has_value());
    CHECK_EQ(windows_tests::read_file(temp.path() / "a" / "b.txt"), std::string("b"));
}

WINDOWS_TEST(MovesAndCopiesReplaceTheirTarget) {
    const windows_tests::TempFolder temp;
    windows_tests::write_file(temp.path() / "Morvathen" / "patches" / "patch-Z.MPQ", "archive");
    windows_tests::write_file(temp.path() / "Data" / "patch-Z.MPQ", "in the way");
    CHECK(platform::move_file_durably(temp.path() / "Morvathen" / "patches" / "patch-Z.MPQ",
                                      temp.path() / "Data" / "patch-Z.MPQ")
              .has_value());
    CHECK_EQ(windows_tests::read_file(temp.path() / "Data" / "patch-Z.MPQ"),
             std::string("archive"));
    CHECK(!fs::exists(temp.path() / "Morvathen" / "patches" / "patch-Z.MPQ"));

    CHECK(platform::copy_file_durably(temp.path() / "Data" / "patch-Z.MPQ",
                                      temp.path() / "backup" / "patch-Z.MPQ")
              .has_value());
    CHECK_EQ(windows_tests::read_file(temp.path() / "backup" / "patch-Z.MPQ"),
             std::string("archive"));
    CHECK(names_in(temp.path() / "backup") == std::set<std::string>{"patch-Z.MPQ"});

    const auto missing = platform::move_file_durably(temp.path() / "none", temp.path() / "x");
    CHECK(!missing.has_value());
    CHECK(platform::remove_durably(temp.path() / "backup").has_value());
    CHECK(!fs::exists(temp.path() / "backup"));
}

// The game holds its files open without letting them be replaced while it runs.
WINDOWS_TEST(AReplacementOfAFileInUseSaysLockedAndKeepsIt) {
    const windows_tests::TempFolder temp;
    const auto config = temp.path() / "Config.wtf";
    windows_tests::write_file(config, "old\r\n");
    {
        const platform::windows::Handle held(CreateFileW(config.c_str(), GENERIC_READ,
                                                         FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        CHECK(held.valid());
        const auto replaced = platform::replace_file_durably(config, "new\r\n");
        CHECK(!replaced.has_value());
        if (!replaced) {
            CHECK_EQ(replaced.error().full_text(), std::string("locked|"));
        }
        const auto moved = platform::move_file_durably(config, temp.path() / "elsewhere.wtf");
        CHECK(!moved.has_value());
        if (!moved) {
            CHECK_EQ(moved.error().full_text(), std::string("locked|"));
        }
    }
    CHECK_EQ(windows_tests::read_file(config), std::string("old\r\n"));
    CHECK(names_in(temp.path()) == std::set<std::string>{"Config.wtf"});
}

// A game installed deep in a player's folders: every durable write works past 260 characters.
WINDOWS_TEST(DurableWritesWorkPastTheOldPathLimit) {
    const windows_tests::TempFolder temp;
    fs::path game = temp.path();
    while (game.native().size() < 300) {
        game /= "World of Warcraft 3.3.5a client folder";
    }
    const auto archive = game / "Data" / "patch-Z.MPQ";
    CHECK(platform::replace_file_durably(game / "Morvathen" / "download" / "patch-Z.MPQ", "mpq")
              .has_value());
    CHECK(platform::move_file_durably(game / "Morvathen" / "download" / "patch-Z.MPQ", archive)
              .has_value());
    CHECK(platform::copy_file_durably(archive, game / "Morvathen" / "backup" / "patch-Z.MPQ")
              .has_value());
    CHECK_EQ(windows_tests::read_file(archive), std::string("mpq"));
    CHECK_EQ(windows_tests::read_file(game / "Morvathen" / "backup" / "patch-Z.MPQ"),
             std::string("mpq"));
    CHECK(platform::remove_durably(game / "Morvathen").has_value());
    CHECK(!fs::exists(game / "Morvathen"));
}

}  // namespace
