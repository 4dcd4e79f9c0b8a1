// The durable writes on real file systems: a replacement goes through a rename, a move crosses
// to another file system by copy, and a failure loses nothing.
#include "app/platform/files.hpp"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/small_filesystem.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::platform {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A tmpfs of its own, or a skip that says why there is none.
#define MOUNT_OR_SKIP(name, bytes)                                            \
    std::string why_not_##name;                                               \
    const auto name = test::SmallFilesystem::mount(bytes, why_not_##name);    \
    if (!name) {                                                              \
        GTEST_SKIP() << "needs a file system of its own: " << why_not_##name; \
    }

TEST(DurableFiles, AReplacementIsANewFileRenamedOverTheOld) {
    test::TempDir folder;
    const fs::path file = folder.write("WTF/Config.wtf", "old\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link(file, folder / "kept");

    ASSERT_TRUE(replace_file_durably(file, "new\r\n"));
    EXPECT_EQ(read_file(file), "new\r\n");
    EXPECT_EQ(read_file(folder / "kept"), "old\r\n") << "written in place";
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names_in(folder / "WTF"), std::set<std::string>{"Config.wtf"});

    // A file linked in from elsewhere is replaced where it lives; the link stays.
    const fs::path real = folder.write("shared/realmlist.wtf", "old\r\n");
    fs::create_directories(folder / "Data/enUS");
    fs::create_symlink(real, folder / "Data/enUS/realmlist.wtf");
    ASSERT_TRUE(replace_file_durably(folder / "Data/enUS/realmlist.wtf", "new\r\n"));
    EXPECT_TRUE(fs::is_symlink(folder / "Data/enUS/realmlist.wtf"));
    EXPECT_EQ(read_file(real), "new\r\n");
    EXPECT_EQ(names_in(folder / "shared"), std::set<std::string>{"realmlist.wtf"});

    // Missing folders are made.
    ASSERT_TRUE(replace_file_durably(folder / "a/b/c.txt", "c"));
    EXPECT_EQ(read_file(folder / "a/b/c.txt"), "c");
}

TEST(DurableFiles, AFolderThatCannotBeWrittenLosesNothing) {
    MOUNT_OR_SKIP(disk, 1 << 20);
    write_file(disk->path() / "MistShade.ini", "[MistShade]\r\nFog=1\r\n");
    std::string why_not;
    ASSERT_TRUE(disk->make_read_only(why_not)) << why_not;

    const auto replaced = replace_file_durably(disk->path() / "MistShade.ini", "[MistShade]\r\n");
    ASSERT_FALSE(replaced);
    EXPECT_NE(replaced.error().chain_text().find("cannot write " +
                                                 (disk->path() / "MistShade.ini").string()),
              std::string::npos)
        << replaced.error().chain_text();
    EXPECT_EQ(read_file(disk->path() / "MistShade.ini"), "[MistShade]\r\nFog=1\r\n");
    EXPECT_EQ(names_in(disk->path()), std::set<std::string>{"MistShade.ini"});
}

TEST(DurableFiles, AMoveCrossesToAnotherFileSystemByCopy) {
    MOUNT_OR_SKIP(disk, 4 << 20);
    test::TempDir game;
    const std::string archive(300 * 1000, 'z');
    write_file(disk->path() / "patches/patch-Z.MPQ", archive);
    write_file(game / "Data/patch-Z.MPQ", "in the way");

    ASSERT_TRUE(move_file_durably(disk->path() / "patches/patch-Z.MPQ", game / "Data/patch-Z.MPQ"));
    EXPECT_EQ(read_file(game / "Data/patch-Z.MPQ"), archive);
    EXPECT_FALSE(fs::exists(disk->path() / "patches/patch-Z.MPQ"));
    EXPECT_EQ(names_in(game / "Data"), std::set<std::string>{"patch-Z.MPQ"});

    ASSERT_TRUE(move_file_durably(game / "Data/patch-Z.MPQ", disk->path() / "back/patch-Z.MPQ"));
    EXPECT_EQ(read_file(disk->path() / "back/patch-Z.MPQ"), archive);
    EXPECT_FALSE(fs::exists(game / "Data/patch-Z.MPQ"));

    // A folder moves only by rename: it stays where it is.
    write_file(game / "Interface/AddOns/a.lua", "a");
    EXPECT_FALSE(move_file_durably(game / "Interface", disk->path() / "Interface"));
    EXPECT_EQ(read_file(game / "Interface/AddOns/a.lua"), "a");
}

TEST(DurableFiles, AMoveFromADiskThatTurnedReadOnlyFailsWithBothCopiesWhole) {
    MOUNT_OR_SKIP(disk, 1 << 20);
    test::TempDir game;
    write_file(disk->path() / "install/files/MistShade.dll", "new library");
    std::string why_not;
    ASSERT_TRUE(disk->make_read_only(why_not)) << why_not;

    EXPECT_FALSE(
        move_file_durably(disk->path() / "install/files/MistShade.dll", game / "MistShade.dll"));
    EXPECT_EQ(read_file(disk->path() / "install/files/MistShade.dll"), "new library");
    EXPECT_EQ(read_file(game / "MistShade.dll"), "new library");
    EXPECT_EQ(names_in(game.path()), std::set<std::string>{"MistShade.dll"});
}

}  // namespace
}  // namespace morvathen::platform
