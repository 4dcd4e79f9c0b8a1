#include "core/game_folder/game_search.hpp"

#include <gtest/gtest.h>

#include "core/game_folder/game_layout.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/read_only_folder.hpp"

namespace morvathen {
namespace {

using test::make_client;
using test::TempFolder;
using test::write_file;

std::vector<std::string> found_paths(const std::vector<GameCheck>& checks) {
    std::vector<std::string> paths;
    for (const auto& check : checks) {
        paths.push_back(check.path);
    }
    return paths;
}

TEST(FindGames, ScansTwoLevelsAndSkipsSystemAndDotFolders) {
    TempFolder drive;
    const auto& d = drive.path();
    make_client(d / "Games" / "WoW");
    make_client(d / "Games" / "Old" / "WoW");  // three levels down
    make_client(d / "Windows" / "WoW");
    make_client(d / "ProgramData" / "WoW");
    make_client(d / "$Recycle.Bin" / "WoW");
    make_client(d / "LIBRARY" / "WoW");
    make_client(d / ".hidden" / "WoW");
    make_client(d / "Games" / ".cache");
    make_client(d / "Games" / "node_modules");
    make_client(d / "TopLevel");
    make_client(d / "TopLevel" / "Inner");  // never looked for inside a client
    write_file(d / "Broken" / "Wow.exe", "no data folder");

    const auto checks = find_game_folders({d}, {});
    auto paths = found_paths(checks);
    std::ranges::sort(paths);
    EXPECT_EQ(paths,
              (std::vector<std::string>{(d / "Broken").string(), (d / "Games" / "WoW").string(),
                                        (d / "TopLevel").string()}));
    for (const auto& check : checks) {
        EXPECT_EQ(check.ok, check.path != (d / "Broken").string()) << check.path;
    }
}

TEST(FindGames, RootThatIsAClientAndMissingRoots) {
    TempFolder temp;
    make_client(temp / "WoW");
    const auto checks = find_game_folders({temp / "missing", temp / "WoW"}, {});
    EXPECT_EQ(found_paths(checks), std::vector<std::string>{(temp / "WoW").string()});
}

TEST(FindGames, EachClientOnceAndPreferredFirst) {
    TempFolder home;
    const auto desktop = home / "Desktop";
    make_client(desktop / "WoW");
    make_client(home / "Games" / "Wotlk");

    // Found from the Desktop (one level) and from home (two levels): once.
    const auto twice = find_game_folders({desktop, home.path()}, {});
    EXPECT_EQ(found_paths(twice), (std::vector<std::string>{(desktop / "WoW").string(),
                                                            (home / "Games" / "Wotlk").string()}));

    // A preferred folder that the scan finds again in other letter case appears once, first
    // and as given; so does one given with a final separator.
    const auto preferred = home / "GAMES" / "WOTLK";
    make_client(preferred);
    const auto checks =
        find_game_folders({desktop, home.path()}, {preferred, desktop / "WoW" / ""});
    EXPECT_EQ(found_paths(checks),
              (std::vector<std::string>{preferred.string(), (desktop / "WoW" / "").string()}));

    // A preferred folder without a client is not a candidate.
    EXPECT_EQ(find_game_folders({}, {home / "Games"}).size(), 0u);
}

TEST(FindGames, LooksAtNoMoreThanFourHundredEntriesOfAFolder) {
    TempFolder root;
    for (int i = 0; i < 450; ++i) {
        make_client(root / ("c" + std::to_string(i)), {.version = std::nullopt});
    }
    EXPECT_EQ(find_game_folders({root.path()}, {}).size(), k_scan_entries_per_folder);
}

TEST(CheckPicked, TheExecutableOrAFolderInsideStandsForTheClient) {
    TempFolder temp;
    const auto game = temp / "Games" / "WoW";
    make_client(game);
    struct Case {
        const char* name;
        std::filesystem::path picked;
        std::string path;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases = {
        {"the folder", game, game.string(), std::nullopt},
        {"Wow.exe itself", game / "Wow.exe", game.string(), std::nullopt},
        {"its Data folder", game / "Data", game.string(), std::nullopt},
        {"its Data folder with a final slash", game / "Data" / "", game.string(), std::nullopt},
        {"the folder that holds it", temp / "Games", game.string(), std::nullopt},
        {"two folders above", temp.path(), game.string(), std::nullopt},
        {"a path that does not exist", temp / "No" / "Such", (temp / "No" / "Such").string(),
         "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = check_picked_path(c.picked);
        EXPECT_EQ(check.path, c.path);
        EXPECT_EQ(check.problem, c.problem);
    }
}

// Picking the folder that holds the games offers the client inside; a broken one is offered
// only when nothing usable is there, so that the player learns what is wrong with it.
TEST(CheckPicked, AFolderAboveClientsOffersTheOneInside) {
    TempFolder temp;
    make_client(temp / "Games" / "Broken", {.lichking = false});
    make_client(temp / "Games" / "WoW");
    std::filesystem::create_directories(temp / "Empty" / "Stuff");
    make_client(temp / "Old" / "Classic", {.lichking = false});
    struct Case {
        const char* name;
        std::filesystem::path picked;
        std::filesystem::path path;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases = {
        {"a usable client beside a broken one", temp / "Games", temp / "Games" / "WoW",
         std::nullopt},
        {"only a broken client", temp / "Old", temp / "Old" / "Classic", "notWotlk"},
        {"no client below", temp / "Empty", temp / "Empty", "noWow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = check_picked_path(c.picked);
        EXPECT_EQ(check.path, c.path.string());
        EXPECT_EQ(check.problem, c.problem);
    }
}

// Every entry below a folder, so that a check can be seen to leave nothing behind.
std::vector<std::string> entries_below(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder).string());
    }
    std::ranges::sort(names);
    return names;
}

// A folder the launcher cannot write in is no folder to choose: the green tick would turn into
// a failed update later. Whether it is the game folder or its work folder on another disk that
// refuses, the search and the pick say so; the status's check of the chosen folder writes
// nothing.
TEST(CheckPicked, AFolderTheLauncherCannotWriteInFailsTheCheck) {
    struct Case {
        const char* name;
        bool work_folder_elsewhere;
    };
    for (const Case c : {Case{"the game folder", false}, Case{"its work folder", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        std::string why_not;
        const auto read_only = test::ReadOnlyFolder::make(
            [&](const std::filesystem::path& folder) {
                if (!c.work_folder_elsewhere) {
                    make_client(folder);
                }
            },
            why_not);
        if (!read_only) {
            GTEST_SKIP() << why_not;
        }
        auto game = read_only->path();
        if (c.work_folder_elsewhere) {
            game = temp / "WoW";
            make_client(game);
            std::filesystem::create_directory_symlink(read_only->path(), work_folder(game));
        }
        const auto before = entries_below(game);

        for (const auto& picked : {game, game / "Wow.exe"}) {
            const auto check = check_picked_path(picked);
            EXPECT_EQ(check.path, game.string());
            EXPECT_FALSE(check.ok);
            EXPECT_EQ(check.locale, std::nullopt);
            EXPECT_EQ(check.problem, "folderReadOnly");
        }
        const auto found = find_game_folders({game.parent_path()}, {});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].problem, "folderReadOnly");
        EXPECT_TRUE(check_game_folder(game).ok);
        EXPECT_EQ(entries_below(game), before);
    }
}

TEST(CheckPicked, TheWriteCheckLeavesNothingBehind) {
    TempFolder temp;
    const auto game = temp / "WoW";
    make_client(game);
    for (const bool with_work_folder : {false, true}) {
        SCOPED_TRACE(with_work_folder ? "with a work folder" : "without a work folder");
        if (with_work_folder) {
            std::filesystem::create_directories(work_folder(game) / "patches");
        }
        const auto before = entries_below(game);
        EXPECT_TRUE(check_picked_path(game).ok);
        EXPECT_TRUE(find_game_folders({temp.path()}, {}).at(0).ok);
        EXPECT_EQ(entries_below(game), before);
    }
}

TEST(CheckPicked, SearchesTheWinePrefixOfAnApplicationBundle) {
    TempFolder temp;
    const auto bundle = temp / "World of Warcraft.APP";
    const auto game = bundle / "Contents/SharedSupport/prefix/drive_c/users/x/Documents/WoW";
    make_client(bundle / "Contents/SharedSupport/prefix/drive_c/users/x/Desktop/Broken",
                {.lichking = false});
    make_client(game);
    EXPECT_EQ(bundle_scan_roots(bundle),
              (std::vector<std::filesystem::path>{
                  bundle / "Contents/SharedSupport/prefix/drive_c/users/x/Desktop",
                  bundle / "Contents/SharedSupport/prefix/drive_c/users/x/Documents"}));
    const auto check = check_picked_path(bundle);
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.path, game.string());

    // A bundle without a usable client is checked as a folder.
    TempFolder empty;
    std::filesystem::create_directories(empty / "Other.app" / "Contents");
    EXPECT_EQ(check_picked_path(empty / "Other.app").problem, "noWow");
}

}  // namespace
}  // namespace morvathen
