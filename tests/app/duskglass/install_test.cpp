#include "app/duskglass/install.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "app/duskglass/rollback.hpp"
#include "app/duskglass/uninstall.hpp"
#include "core/duskglass/backups.hpp"
#include "core/duskglass/installed_state.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::duskglass {
namespace {

namespace fs = std::filesystem;
using test::ZipItem;

class Install : public ::testing::Test {
protected:
    // Installs a package built from the items as `version`.
    Result<bool> install(const std::string& version, const std::vector<ZipItem>& items) {
        const auto zip = m_game / "Morvathen/download" / ("Duskglass-" + version + ".zip");
        fs::create_directories(zip.parent_path());
        test::write_zip(zip, items);
        return install_package(m_game.path(), zip, parse_mod_version(version).value());
    }

    Result<bool> release(const std::string& version, std::vector<ZipItem> extra = {}) {
        return install(version,
                       test::release_items(version, "[MistShade]\r\nFog=" + version + "\r\n",
                                           std::move(extra)));
    }

    void age_backups() {
        for (const auto& backup : backups_newest_first(m_game / "Morvathen/backup")) {
            fs::last_write_time(backup, fs::last_write_time(backup) - std::chrono::hours(1));
        }
    }

    test::DuskglassFolder m_game;
};

TEST_F(Install, FirstInstallWritesTheFilesAndNoBackup) {
    const auto first = release("0.7.0", {{"Sub\\file.txt", "sub"},
                                         {"morvathen/tool.exe", "never written"},
                                         {"Duskglass/lamp_extract.exe", "tool"},
                                         {"MistShade-regions.ini", "[Regions]\r\n"}});
    ASSERT_THAT(first, test::IsOk());
    EXPECT_TRUE(*first);
    EXPECT_EQ(m_game.read("Sub/file.txt"), "sub");
    EXPECT_EQ(m_game.read("Duskglass/lamp_extract.exe"), "tool");
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=0.7.0\r\n");
    EXPECT_EQ(m_game.read("MistShade-regions.ini"), "[Regions]\r\n");
    EXPECT_FALSE(m_game.has("morvathen/tool.exe"));
    EXPECT_FALSE(m_game.has("Morvathen/tool.exe"));
    EXPECT_FALSE(m_game.has("Morvathen/backup"));
    EXPECT_EQ(m_game.read("Morvathen/duskglass.txt"), "0.7.0");
    EXPECT_EQ(installed_version(m_game.path()), parse_mod_version("0.7.0"));
}

TEST_F(Install, AnUpdateBacksUpWhatItReplacesAndListsWhatItAdds) {
    ASSERT_TRUE(release("0.7.0", {{"Duskglass/old.txt", "old"}}));
    m_game.write("MistShade-regions.ini", "[Regions]\r\nMine=1\r\n");

    const auto update = release("0.7.1", {{"Duskglass/old.txt", "changed"},
                                          {"Duskglass/new.txt", "new"},
                                          {"Sub/deep/added.txt", "added"}});
    ASSERT_THAT(update, test::IsOk());
    EXPECT_FALSE(*update);

    const std::string backup = "Morvathen/backup/Duskglass-0.7.0/";
    EXPECT_EQ(m_game.read(backup + "Duskglass/old.txt"), "old");
    EXPECT_EQ(m_game.read(backup + "version.dll"), "proxy 0.7.0");
    EXPECT_EQ(m_game.read(backup + "MistShade.ini"), "[MistShade]\r\nFog=0.7.0\r\n");
    EXPECT_EQ(m_game.read(backup + "MistShade-regions.ini"), "[Regions]\r\nMine=1\r\n");
    EXPECT_EQ(m_game.read(backup + "Duskglass/defaults/MistShade.ini"),
              "[MistShade]\r\nFog=0.7.0\r\n");
    EXPECT_EQ(m_game.read(backup + "added.txt"), "Duskglass/new.txt\r\nSub/deep/added.txt\r\n");
    EXPECT_FALSE(m_game.has(backup + "Duskglass/new.txt"));

    EXPECT_EQ(m_game.read("Duskglass/old.txt"), "changed");
    EXPECT_EQ(m_game.read("Sub/deep/added.txt"), "added");
    EXPECT_EQ(m_game.read("Morvathen/duskglass.txt"), "0.7.1");
}

// A crash in the middle of a copy back would leave the player's settings half written: each
// restored file replaces the installed one whole, so a hard link kept to it keeps its text.
TEST_F(Install, ARollbackReplacesEachRestoredFileWhole) {
    ASSERT_TRUE(release("0.7.0"));
    m_game.write("MistShade.ini", "[MistShade]\r\nFog=mine\r\n");
    ASSERT_TRUE(release("0.7.1"));
    m_game.write("MistShade.ini", "[MistShade]\r\nFog=later\r\n");
    fs::create_hard_link(m_game / "MistShade.ini", m_game / "kept.ini");

    const auto restored = rollback_files(m_game.path());
    ASSERT_THAT(restored, test::IsOk());
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=mine\r\n");
    EXPECT_EQ(m_game.read("kept.ini"), "[MistShade]\r\nFog=later\r\n");
    EXPECT_FALSE(m_game.has("Morvathen/backup/Duskglass-0.7.0"));
}

TEST_F(Install, AnUpdateAddingNothingWritesAnEmptyAddedList) {
    ASSERT_TRUE(release("0.7.0"));
    ASSERT_TRUE(release("0.7.1"));
    EXPECT_EQ(m_game.read("Morvathen/backup/Duskglass-0.7.0/added.txt"), "\r\n");
}

TEST_F(Install, ThreeUpdatesLeaveTheTwoNewestBackups) {
    ASSERT_TRUE(release("0.7.0"));
    for (const char* version : {"0.7.1", "0.7.2", "0.7.3"}) {
        age_backups();
        ASSERT_TRUE(release(version, {{std::string("Duskglass/") + version + ".txt", version}}));
    }
    const auto backups = backups_newest_first(m_game / "Morvathen/backup");
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(backups[0].filename(), "Duskglass-0.7.2");
    EXPECT_EQ(backups[1].filename(), "Duskglass-0.7.1");
    EXPECT_EQ(m_game.read("Morvathen/backup/Duskglass-0.7.2/added.txt"), "Duskglass/0.7.3.txt\r\n");
    EXPECT_EQ(m_game.read("Morvathen/backup/Duskglass-0.7.2/version.dll"), "proxy 0.7.2");
    EXPECT_EQ(m_game.read("Morvathen/backup/Duskglass-0.7.1/added.txt"), "Duskglass/0.7.2.txt\r\n");
    EXPECT_EQ(m_game.read("Morvathen/backup/Duskglass-0.7.1/version.dll"), "proxy 0.7.1");
}

TEST_F(Install, AnIdenticalFileIsNotRewritten) {
    ASSERT_TRUE(release("0.7.0", {{"Duskglass/same.txt", "same"}}));
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(5);
    fs::last_write_time(m_game / "Duskglass/same.txt", old);
    fs::last_write_time(m_game / "version.dll", old);
    ASSERT_TRUE(release("0.7.1", {{"Duskglass/same.txt", "same"}}));
    EXPECT_EQ(fs::last_write_time(m_game / "Duskglass/same.txt"), old);
    EXPECT_NE(fs::last_write_time(m_game / "version.dll"), old);
}

TEST_F(Install, ThePlayersSettingsAreMergedIntoTheNewRelease) {
    ASSERT_TRUE(install("0.7.0", test::release_items("0.7.0", "[MistShade]\r\nFog=1\r\nRain=1\r\n",
                                                     {{"MistShade-regions.ini", "[R]\r\n"}})));
    m_game.write("MistShade.ini", "[MistShade]\r\nFog=5\r\nRain=1\r\n");
    std::filesystem::remove(m_game / "MistShade-regions.ini");

    ASSERT_TRUE(
        install("0.7.1", test::release_items("0.7.1", "[MistShade]\r\nFog=2\r\nRain=2\r\nNew=1\r\n",
                                             {{"MistShade-regions.ini", "[R]\r\nX=1\r\n"}})));
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=5\r\nRain=2\r\nNew=1\r\n");
    EXPECT_FALSE(m_game.has("MistShade-regions.ini"));  // the player removed it
    EXPECT_EQ(m_game.read("Duskglass/defaults/MistShade.ini"),
              "[MistShade]\r\nFog=2\r\nRain=2\r\nNew=1\r\n");
}

// A power cut right after the commit must not leave the package's own switches: the file the
// commit moves in already holds them, and on a first install the chosen preset.
TEST_F(Install, TheSwitchesAndAFirstInstallsPresetAreStagedBeforeTheCommit) {
    const std::string presets = R"({"presets": [{"id": "ultra", "values": {"Fog": "9"}}]})";
    const auto cut_after_commit = [&](const std::string& version, const SettingPairs& values) {
        const auto zip = m_game / "Morvathen/download/package.zip";
        fs::create_directories(zip.parent_path());
        test::write_zip(zip, test::release_items(version, "[MistShade]\r\nFog=1\r\nEnable=0\r\n",
                                                 {{"Duskglass/settings/presets.json", presets}}));
        const auto stopped =
            install_package(m_game.path(), zip, parse_mod_version(version).value(),
                            [](std::string_view point) { return point != "committed"; },
                            {.values = values, .first_install_preset = "ultra"});
        ASSERT_FALSE(stopped);
        ASSERT_EQ(finish_unfinished_install(m_game.path()), true);  // the next start
        EXPECT_EQ(installed_version(m_game.path()), parse_mod_version(version));
    };

    cut_after_commit("0.7.0", {{"Enable", "1"}, {"PlainGame", "0"}});
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=9\r\nEnable=1\r\nPlainGame=0\r\n");

    // An update sets the switches but keeps the player's values: the preset was for the first.
    m_game.write("MistShade.ini", "[MistShade]\r\nFog=2\r\nEnable=1\r\nPlainGame=0\r\n");
    cut_after_commit("0.7.1", {{"Enable", "1"}, {"PlainGame", "1"}});
    const std::string updated = m_game.read("MistShade.ini");
    for (const auto* line : {"Fog=2\r\n", "Enable=1\r\n", "PlainGame=1\r\n"}) {
        EXPECT_NE(updated.find(line), std::string::npos) << line << " in " << updated;
    }
}

TEST_F(Install, AMissingSettingsFileOfAnInstalledModComesBack) {
    ASSERT_TRUE(release("0.7.0"));
    std::filesystem::remove(m_game / "MistShade.ini");
    ASSERT_TRUE(release("0.7.1"));
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=0.7.1\r\n");
}

TEST_F(Install, AFileThatCannotBeWrittenNamesItsEntry) {
    m_game.write("Duskglass/blocked.txt/inside", "a folder in the way");
    const auto outcome = release("0.7.0", {{"Duskglass/blocked.txt", "x"}});
    ASSERT_THAT(outcome, test::HasCode("cannotWrite", "Duskglass/blocked.txt"));
    EXPECT_FALSE(m_game.has("Morvathen/duskglass.txt"));
}

TEST_F(Install, ABackupThatCannotCopyNamesTheFile) {
    ASSERT_TRUE(release("0.7.0"));
    // A folder where the package has a file cannot be copied into the backup.
    m_game.write("Duskglass/in-the-way.txt/inside", "x");
    const auto outcome = release("0.7.1", {{"Duskglass/in-the-way.txt", "x"}});
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().chain_text().starts_with("cannot copy Duskglass/in-the-way.txt"))
        << outcome.error().chain_text();
}

// A "." component must not hide the launcher's work folder from the rule that keeps the package
// out of it: there a package could forge the hold or a backup's list of files to delete.
TEST_F(Install, APackageNeverWritesTheLaunchersWorkFolder) {
    const auto first = release("0.7.0", {{"./Morvathen/hold.txt", "9.9.9"},
                                         {".\\morvathen\\duskglass.txt", "9.9.9"},
                                         {"Duskglass/./note.txt", "note"}});
    ASSERT_THAT(first, test::IsOk());
    EXPECT_FALSE(m_game.has("Morvathen/hold.txt"));
    EXPECT_EQ(m_game.read("Morvathen/duskglass.txt"), "0.7.0");
    EXPECT_EQ(m_game.read("Duskglass/note.txt"), "note");
}

// A client copied from Windows keeps the case its files had there: the update, the rollback and
// the uninstall work on those files and never make a second one beside them.
TEST_F(Install, TheModsFilesAreFoundInAnyLetterCase) {
    ASSERT_TRUE(release("0.7.0", {{"Duskglass/old.txt", "old"}}));
    for (const auto& [from, to] :
         {std::pair{"MistShade.dll", "MISTSHADE.DLL"}, std::pair{"version.dll", "Version.DLL"},
          std::pair{"Duskglass", "DUSKGLASS"}, std::pair{"MistShade.ini", "mistshade.ini"}}) {
        fs::rename(m_game / from, m_game / to);
    }
    m_game.write("mistshade.ini", "[MistShade]\r\nFog=mine\r\n");
    ASSERT_EQ(installed_version(m_game.path()), parse_mod_version("0.7.0"));

    const auto root_names = [&] {
        std::vector<std::vector<std::string>> names;
        for (const char* name : {"MistShade.dll", "version.dll", "Duskglass", "MistShade.ini"}) {
            names.push_back(test::names_any_case(m_game.path(), name));
        }
        return names;
    };
    const std::vector<std::vector<std::string>> odd_case = {
        {"MISTSHADE.DLL"}, {"Version.DLL"}, {"DUSKGLASS"}, {"mistshade.ini"}};

    const auto update =
        release("0.7.1", {{"Duskglass/old.txt", "changed"}, {"Duskglass/new.txt", "new"}});
    ASSERT_THAT(update, test::IsOk());
    EXPECT_EQ(root_names(), odd_case);
    EXPECT_EQ(test::names_any_case(m_game / "DUSKGLASS", "old.txt"),
              std::vector<std::string>{"old.txt"});
    EXPECT_EQ(m_game.read("DUSKGLASS/old.txt"), "changed");
    EXPECT_EQ(m_game.read("Version.DLL"), "proxy 0.7.1");
    EXPECT_EQ(m_game.read("mistshade.ini"), "[MistShade]\r\nFog=mine\r\n");
    EXPECT_EQ(installed_version(m_game.path()), parse_mod_version("0.7.1"));

    const auto restored = rollback_files(m_game.path());
    ASSERT_THAT(restored, test::IsOk());
    EXPECT_EQ(root_names(), odd_case);
    EXPECT_EQ(m_game.read("DUSKGLASS/old.txt"), "old");
    EXPECT_FALSE(m_game.has("DUSKGLASS/new.txt"));
    EXPECT_EQ(m_game.read("Version.DLL"), "proxy 0.7.0");

    ASSERT_TRUE(uninstall_files(m_game.path()));
    for (const auto& names : root_names()) {
        EXPECT_TRUE(names.empty()) << testing::PrintToString(names);
    }
}

}  // namespace
}  // namespace morvathen::duskglass
