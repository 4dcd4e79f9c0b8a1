// An install stopped at each point where a kill could land leaves, once the next start has run
// its recovery, either the old version or the new one; the next install then completes.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/duskglass/install.hpp"
#include "app/duskglass/rollback.hpp"
#include "app/duskglass/staged_install.hpp"
#include "app/duskglass/uninstall.hpp"
#include "core/duskglass/installed_state.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::duskglass {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// What the player has of the mod: every file outside the work folder, and the version file.
Files mod_files(const fs::path& game) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string name = fs::relative(entry.path(), game).generic_string();
        if (entry.is_regular_file() &&
            (!name.starts_with("Morvathen/") || name == "Morvathen/duskglass.txt")) {
            files[name] = test::read_file(entry.path());
        }
    }
    return files;
}

std::vector<PackageEntry> entries(const std::string& version, const std::string& tail) {
    std::vector<PackageEntry> result;
    for (auto& item : test::release_items(version, "[MistShade]\r\nFog=" + tail + "\r\n",
                                          {{"Duskglass/textures.bin", "textures " + tail},
                                           {"Duskglass/shaders/" + tail + ".fx", tail},
                                           {"Duskglass/same.bin", "same"}})) {
        result.push_back({std::move(item.name), std::move(item.bytes)});
    }
    return result;
}

// A probe that counts its points and stops at the `stop_at`th (from 0), never when negative.
struct StopAt {
    int stop_at = -1;
    int seen = 0;
    std::string where;
    InstallProbe probe() {
        return [this](std::string_view point) {
            if (seen++ == stop_at) {
                where = point;
                return false;
            }
            return true;
        };
    }
};

class InterruptedInstall : public ::testing::Test {
protected:
    void SetUp() override {
        install_old(m_old);
        m_old_files = mod_files(m_old.path());
        install_old(m_new);
        const auto update = install_entries(m_new.path(), m_new_entries, version("0.7.1"));
        ASSERT_THAT(update, test::IsOk());
        m_new_files = mod_files(m_new.path());
        install_old(m_game);
    }

    // The old version as the player has it: installed, its settings changed.
    void install_old(const test::DuskglassFolder& game) {
        ASSERT_TRUE(install_entries(game.path(), m_old_entries, version("0.7.0")));
        game.write("MistShade.ini", "[MistShade]\r\nFog=mine\r\n");
    }

    // Updates the test's own folder, stopped at the first point `chosen` accepts.
    void stop_update_at(const std::function<bool(std::string_view)>& chosen) {
        bool stopped = false;
        const auto update = install_entries(m_game.path(), m_new_entries, version("0.7.1"),
                                            [&](std::string_view point) {
                                                stopped = stopped || chosen(point);
                                                return !stopped;
                                            });
        ASSERT_FALSE(update);
        ASSERT_TRUE(stopped);
    }

    static ModVersion version(const std::string& text) { return parse_mod_version(text).value(); }

    std::vector<PackageEntry> m_old_entries = entries("0.7.0", "old");
    std::vector<PackageEntry> m_new_entries = entries("0.7.1", "new");
    test::DuskglassFolder m_old;   // the old version
    test::DuskglassFolder m_new;   // the old version updated without a stop
    test::DuskglassFolder m_game;  // the old version, for the test's own update
    Files m_old_files;
    Files m_new_files;
};

TEST_F(InterruptedInstall, EveryStopLeavesTheOldOrTheNewVersionAndTheNextInstallCompletes) {
    StopAt count;
    {
        test::DuskglassFolder counting;
        install_old(counting);
        ASSERT_TRUE(
            install_entries(counting.path(), m_new_entries, version("0.7.1"), count.probe()));
    }
    ASSERT_GT(count.seen, 8);
    EXPECT_NE(m_old_files, m_new_files);

    for (int point = 0; point < count.seen; ++point) {
        test::DuskglassFolder game;
        install_old(game);
        ASSERT_EQ(mod_files(game.path()), m_old_files);

        StopAt stop{.stop_at = point};
        const auto stopped =
            install_entries(game.path(), m_new_entries, version("0.7.1"), stop.probe());
        ASSERT_FALSE(stopped) << "at " << point;
        SCOPED_TRACE("stopped at " + stop.where);

        // The next start.
        const auto finished = finish_unfinished_install(game.path());
        ASSERT_THAT(finished, test::IsOk());
        const Files after = mod_files(game.path());
        EXPECT_TRUE(after == m_old_files || after == m_new_files);
        EXPECT_FALSE(game.has("Morvathen/install"));

        // The next install.
        const auto next = install_entries(game.path(), m_new_entries, version("0.7.1"));
        ASSERT_THAT(next, test::IsOk());
        EXPECT_EQ(mod_files(game.path()), m_new_files);
        EXPECT_EQ(installed_version(game.path()), version("0.7.1"));
        EXPECT_EQ(game.read("Morvathen/backup/Duskglass-0.7.0/added.txt"),
                  "Duskglass/shaders/new.fx\r\n");
        EXPECT_EQ(game.read("Morvathen/backup/Duskglass-0.7.0/Duskglass/textures.bin"),
                  "textures old");
    }
}

TEST_F(InterruptedInstall, TheNextInstallItselfCompletesAnInterruptedOne) {
    stop_update_at([](std::string_view point) { return point == "committed"; });
    EXPECT_TRUE(m_game.has("Morvathen/install/journal.txt"));
    ASSERT_TRUE(install_entries(m_game.path(), m_new_entries, version("0.7.1")));
    EXPECT_EQ(mod_files(m_game.path()), m_new_files);
}

TEST_F(InterruptedInstall, RollbackAfterAnInterruptedUpdateRestoresTheOldVersion) {
    stop_update_at([](std::string_view point) { return point.starts_with("moved "); });
    const auto restored = rollback_files(m_game.path());
    ASSERT_THAT(restored, test::IsOk());
    EXPECT_EQ(*restored, version("0.7.0"));
    EXPECT_EQ(mod_files(m_game.path()), m_old_files);
}

TEST_F(InterruptedInstall, UninstallDropsAnUnfinishedInstall) {
    stop_update_at([](std::string_view point) { return point == "committed"; });
    ASSERT_TRUE(uninstall_files(m_game.path()));
    const auto finished = finish_unfinished_install(m_game.path());
    ASSERT_TRUE(finished);
    EXPECT_FALSE(*finished);
    EXPECT_FALSE(m_game.has("MistShade.dll"));
    EXPECT_FALSE(m_game.has("Duskglass"));
}

// A rollback cut after its journal, whatever it had copied back by then, is completed from the
// backup the journal names; a journal that names no backup of ours is dropped, touching nothing.
TEST_F(InterruptedInstall, ARollbackCutShortIsCompletedFromItsBackup) {
    ASSERT_TRUE(install_entries(m_game.path(), m_new_entries, version("0.7.1")));
    const fs::path backup = m_game / "Morvathen/backup/Duskglass-0.7.0";
    ASSERT_TRUE(fs::is_directory(backup));
    m_game.write("Morvathen/rollback.txt", "Duskglass-0.7.0\n0.7.1\n");
    fs::copy_file(backup / "version.dll", m_game / "version.dll",
                  fs::copy_options::overwrite_existing);

    const auto finished = finish_unfinished_rollback(m_game.path());
    ASSERT_THAT(finished, test::IsOk());
    EXPECT_TRUE(*finished);
    EXPECT_EQ(mod_files(m_game.path()), m_old_files);
    EXPECT_EQ(m_game.read("Morvathen/hold.txt"), mod_version_text(version("0.7.1")));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_FALSE(m_game.has("Morvathen/rollback.txt"));

    for (const auto* hostile :
         {"../../../elsewhere\n0.7.1\n", "Duskglass-0.7.0\nnot a version\n", "no line end"}) {
        SCOPED_TRACE(hostile);
        const Files before = mod_files(m_game.path());
        m_game.write("Morvathen/rollback.txt", hostile);
        EXPECT_EQ(finish_unfinished_rollback(m_game.path()), true);
        EXPECT_EQ(mod_files(m_game.path()), before);
        EXPECT_FALSE(m_game.has("Morvathen/rollback.txt"));
    }
}

// A cut after the uninstall's journal, whatever it deleted by then, is completed by whatever
// touches the mod next; an install then starts from a folder without the mod.
TEST_F(InterruptedInstall, AnUninstallCutShortIsCompletedFirst) {
    const auto cut_uninstall = [&] {
        m_game.write("Morvathen/uninstall.txt", "uninstall\n");
        fs::remove(m_game / "version.dll");
    };
    cut_uninstall();
    const auto finished = finish_unfinished_uninstall(m_game.path());
    ASSERT_TRUE(finished);
    EXPECT_TRUE(*finished);
    for (const auto* gone : {"MistShade.dll", "MistShade.ini", "Duskglass", "Morvathen/backup",
                             "Morvathen/duskglass.txt", "Morvathen/uninstall.txt"}) {
        EXPECT_FALSE(m_game.has(gone)) << gone;
    }
    EXPECT_EQ(finish_unfinished_uninstall(m_game.path()), false);

    install_old(m_game);
    cut_uninstall();
    ASSERT_TRUE(install_entries(m_game.path(), m_new_entries, version("0.7.1")));
    EXPECT_EQ(installed_version(m_game.path()), version("0.7.1"));
    EXPECT_FALSE(m_game.has("Duskglass/shaders/old.fx"));
    EXPECT_FALSE(m_game.has("Morvathen/backup")) << "a fresh install keeps no backup";
    EXPECT_FALSE(m_game.has("Morvathen/uninstall.txt"));
}

// Whatever took a staged file away, the install must not answer as if it were whole.
TEST_F(InterruptedInstall, AStagedFileTakenAwayFailsTheCommit) {
    struct Case {
        const char* point;
        bool old_files_stay;  // taken before the journal: nothing has moved
    };
    for (const auto& c : {Case{"backup placed", true}, Case{"committed", false}}) {
        SCOPED_TRACE(c.point);
        test::DuskglassFolder game;
        install_old(game);
        const auto update = install_entries(
            game.path(), m_new_entries, version("0.7.1"), [&](std::string_view point) {
                if (point == c.point) {
                    fs::remove(game / "Morvathen/install/files/Duskglass/textures.bin");
                }
                return true;
            });
        ASSERT_THAT(update, test::HasCode("cannotWrite", "Duskglass/textures.bin"));
        if (c.old_files_stay) {
            EXPECT_EQ(mod_files(game.path()), m_old_files);
            EXPECT_FALSE(game.has("Morvathen/install/journal.txt"));
        }
    }
}

TEST_F(InterruptedInstall, AStagingLeftBeforeTheCommitIsDropped) {
    m_game.write("Morvathen/install/files/MistShade.dll", "half");
    const auto finished = finish_unfinished_install(m_game.path());
    ASSERT_TRUE(finished);
    EXPECT_FALSE(*finished);
    EXPECT_FALSE(m_game.has("Morvathen/install"));
    EXPECT_EQ(mod_files(m_game.path()), m_old_files);
}

TEST_F(InterruptedInstall, AJournalNamingAPathOutsideTheGameFolderMovesNothingThere) {
    m_game.write("Morvathen/install/outside.txt", "x");  // files/../outside.txt
    m_game.write("Morvathen/install/journal.txt", "../outside.txt\r\n");
    ASSERT_TRUE(finish_unfinished_install(m_game.path()));
    EXPECT_FALSE(fs::exists(m_game.path().parent_path() / "outside.txt"));
    EXPECT_EQ(mod_files(m_game.path()), m_old_files);
}

}  // namespace
}  // namespace morvathen::duskglass
