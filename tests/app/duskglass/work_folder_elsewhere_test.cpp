// Players short of space move the work folder `Morvathen/` to another disk and link it back:
// every move between it and the game folder then crosses file systems, where a rename cannot go.
#include <gtest/gtest.h>

#include <map>

#include "app/duskglass/install.hpp"
#include "app/duskglass/rollback.hpp"
#include "app/duskglass/staged_install.hpp"
#include "core/duskglass/installed_state.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/small_filesystem.hpp"

namespace morvathen::duskglass {
namespace {

namespace fs = std::filesystem;

std::vector<PackageEntry> entries(const std::string& version) {
    std::vector<PackageEntry> result;
    for (auto& item : test::release_items(version, "[MistShade]\r\nFog=" + version + "\r\n",
                                          {{"Duskglass/textures.bin", "textures " + version},
                                           {"Duskglass/shaders/" + version + ".fx", version}})) {
        result.push_back({std::move(item.name), std::move(item.bytes)});
    }
    return result;
}

ModVersion version(const std::string& text) {
    return parse_mod_version(text).value();
}

class WorkFolderElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why_not;
        m_disk = test::SmallFilesystem::mount(16 << 20, why_not);
        if (!m_disk) {
            GTEST_SKIP() << "needs a second file system for the work folder: " << why_not;
        }
        fs::create_directory(m_disk->path() / "Morvathen");
        fs::create_directory_symlink(m_disk->path() / "Morvathen", m_game / "Morvathen");
        const auto first = install_entries(m_game.path(), entries("0.7.0"), version("0.7.0"));
        ASSERT_THAT(first, test::IsOk());
        m_game.write("MistShade.ini", "[MistShade]\r\nFog=mine\r\n");
    }

    test::DuskglassFolder m_game;
    std::unique_ptr<test::SmallFilesystem> m_disk;
};

TEST_F(WorkFolderElsewhere, AnUpdateAndItsRollbackCrossTheDisks) {
    const auto update = install_entries(m_game.path(), entries("0.7.1"), version("0.7.1"));
    ASSERT_THAT(update, test::IsOk());
    EXPECT_EQ(installed_version(m_game.path()), version("0.7.1"));
    EXPECT_EQ(m_game.read("Duskglass/shaders/0.7.1.fx"), "0.7.1");
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=mine\r\n");
    EXPECT_FALSE(m_game.has("Morvathen/install"));
    EXPECT_TRUE(fs::is_symlink(m_game / "Morvathen")) << "the player's link is kept";

    const auto restored = rollback_files(m_game.path());
    ASSERT_THAT(restored, test::IsOk());
    EXPECT_EQ(*restored, version("0.7.0"));
    EXPECT_EQ(m_game.read("Duskglass/textures.bin"), "textures 0.7.0");
    EXPECT_FALSE(m_game.has("Duskglass/shaders/0.7.1.fx"));
    EXPECT_EQ(m_game.read("Morvathen/hold.txt"), "0.7.1");
}

TEST_F(WorkFolderElsewhere, AnInstallStoppedAfterItsCommitIsCompletedAtTheNextStart) {
    int moved = 0;
    const auto stopped = install_entries(
        m_game.path(), entries("0.7.1"), version("0.7.1"),
        [&](std::string_view point) { return !point.starts_with("moved ") || ++moved < 2; });
    ASSERT_FALSE(stopped);
    ASSERT_TRUE(m_game.has("Morvathen/install/journal.txt"));

    const auto finished = finish_unfinished_install(m_game.path());
    ASSERT_THAT(finished, test::IsOk());
    EXPECT_TRUE(*finished);
    EXPECT_EQ(installed_version(m_game.path()), version("0.7.1"));
    EXPECT_EQ(m_game.read("Duskglass/textures.bin"), "textures 0.7.1");
    EXPECT_FALSE(m_game.has("Morvathen/install"));
}

TEST_F(WorkFolderElsewhere, ADiskThatTurnedReadOnlyKeepsTheJournalForTheNextTry) {
    const auto stopped =
        install_entries(m_game.path(), entries("0.7.1"), version("0.7.1"),
                        [](std::string_view point) { return point != "committed"; });
    ASSERT_FALSE(stopped);
    std::string why_not;
    ASSERT_TRUE(m_disk->make_read_only(why_not)) << why_not;

    const auto finished = finish_unfinished_install(m_game.path());
    ASSERT_FALSE(finished);
    ASSERT_TRUE(finished.error().first_coded());
    EXPECT_EQ(finished.error().first_coded()->message, "cannotWrite");
    EXPECT_TRUE(m_game.has("Morvathen/install/journal.txt"));
}

}  // namespace
}  // namespace morvathen::duskglass
