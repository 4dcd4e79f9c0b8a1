#include <gtest/gtest.h>

#include <chrono>

#include "app/app.hpp"
#include "app/commands/command_table.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/duskglass/install.hpp"
#include "app/jobs/background.hpp"
#include "app/platform/process_control.hpp"
#include "core/duskglass/installed_state.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

class ModCommands : public ::testing::Test {
protected:
    ModCommands() {
        fs::create_directories(m_data);
        Prefs prefs;
        prefs.game_dir = m_game.path().string();
        m_app = make_app(prefs);
    }

    std::unique_ptr<App> make_app(const Prefs& prefs) {
        auto state = std::make_unique<AppState>(m_data / "prefs.json", m_data / "launcher.log",
                                                prefs, SiteData{});
        // The start's game watcher lists processes: the real list, which holds no game here.
        Platform facilities;
        facilities.processes = platform::make_process_control();
        return std::make_unique<App>(make_site_config("https://morvathen.example"),
                                     std::move(state), std::move(facilities), nullptr, m_events);
    }

    Reply call(std::string_view name) {
        const auto command = m_table.resolve(name, Json::object());
        if (!command) {
            return std::unexpected(command.error());
        }
        EXPECT_EQ((*command)->runs, Runs::in_turn);
        return run_guarded(**command, *m_app, Args(Json::object()));
    }

    void install(const std::string& version, std::vector<test::ZipItem> extra = {}) {
        const auto zip = m_data / "package.zip";
        test::write_zip(zip, test::release_items(version, "[MistShade]\r\nFog=" + version + "\r\n",
                                                 std::move(extra)));
        const auto installed = duskglass::install_package(
            m_game.path(), zip, duskglass::parse_mod_version(version).value());
        ASSERT_THAT(installed, test::IsOk());
    }

    Reply set_prefs(const Json& prefs) {
        const Json args = {{"prefs", prefs}};
        const auto command = m_table.resolve("set_prefs", args);
        if (!command) {
            return std::unexpected(command.error());
        }
        return run_guarded(**command, *m_app, Args(args));
    }

    std::string log() const { return test::read_file(m_data / "launcher.log"); }

    test::DuskglassFolder m_game;
    test::TempDir m_temp;
    fs::path m_data = m_temp / "data";
    test::RecordingSink m_events;
    CommandTable m_table = make_command_table();
    std::unique_ptr<App> m_app;
};

TEST_F(ModCommands, RefuseWhileTheGameRunsOrWithoutAGame) {
    m_app->state().running.store(true);
    EXPECT_EQ(call("uninstall_duskglass"), std::unexpected(std::string("gameRunning|")));
    EXPECT_EQ(call("rollback_duskglass"), std::unexpected(std::string("gameRunning|")));
    // The install refuses too, and leaves the player's choice as it was.
    Prefs without_mod = m_app->state().prefs();
    without_mod.duskglass = false;
    ASSERT_TRUE(m_app->state().save_prefs(without_mod));
    const auto install = m_table.resolve("install_duskglass", Json::object());
    ASSERT_TRUE(install);
    EXPECT_EQ(run_guarded(**install, *m_app, Args(Json::object())),
              std::unexpected(std::string("gameRunning|")));
    EXPECT_FALSE(m_app->state().prefs().duskglass);
    m_app = make_app(Prefs{});
    EXPECT_EQ(call("uninstall_duskglass"), std::unexpected(std::string("noGame|")));
    EXPECT_EQ(call("rollback_duskglass"), std::unexpected(std::string("noGame|")));
    EXPECT_TRUE(m_app->state().prefs().duskglass);
}

TEST_F(ModCommands, UninstallWithoutTheModStillSwitchesItOff) {
    m_game.write("Wow.exe", "game");
    EXPECT_EQ(call("uninstall_duskglass"), Json(nullptr));
    EXPECT_FALSE(m_app->state().prefs().duskglass);
    EXPECT_TRUE(m_game.has("Wow.exe"));
    EXPECT_NE(log().find(" Duskglass uninstalled\n"), std::string::npos);
}

// The back end alone turns the player's choice into the mod's switches, at once, so that a
// running game follows; the page only sends the choice.
TEST_F(ModCommands, SwitchingTheModWritesItsSwitchesAtOnce) {
    install("0.7.0");
    ASSERT_TRUE(set_prefs({{"duskglass", false}}));
    EXPECT_EQ(m_game.read("MistShade.ini"),
              "[MistShade]\r\nFog=0.7.0\r\nEnable=1\r\nPlainGame=1\r\n");
    EXPECT_FALSE(m_app->state().prefs().duskglass);

    // Another preference leaves the file alone, even when the player set the key by hand.
    m_game.write("MistShade.ini", "[MistShade]\r\nPlainGame=0\r\n");
    ASSERT_TRUE(set_prefs({{"autoUpdate", true}}));
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nPlainGame=0\r\n");

    const auto reply = set_prefs({{"duskglass", true}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nPlainGame=0\r\nEnable=1\r\n");
    EXPECT_EQ((*reply)["duskglass"]["enabled"], true);
}

TEST_F(ModCommands, SwitchingWithoutTheModOnlyKeepsTheChoice) {
    ASSERT_TRUE(set_prefs({{"duskglass", false}}));
    EXPECT_FALSE(m_game.has("MistShade.ini"));
    EXPECT_FALSE(m_app->state().prefs().duskglass);
}

TEST_F(ModCommands, ASwitchThatCannotBeWrittenFailsAndKeepsTheChoice) {
    install("0.7.0");
    fs::remove(m_game / "MistShade.ini");
    m_game.write("MistShade.ini/held", "x");
    const auto reply = set_prefs({{"duskglass", false}});
    ASSERT_THAT(reply, test::HasCode("other"));
    EXPECT_FALSE(m_app->state().prefs().duskglass);
}

TEST_F(ModCommands, UninstallRemovesEveryFileOfTheModAndLeavesTheRest) {
    install("0.7.0", {{"Duskglass/lamp_extract.exe", "tool"}, {"Duskglass-Setup.cmd", "x"}});
    install("0.7.1");
    for (const char* file : {"lampdata.bin", "liquiddata.bin", "MistShade.log",
                             "MistShade-spots.txt", "MistShade-spots/1.jpg", "Morvathen/hold.txt",
                             "Morvathen/download/Duskglass-0.7.2.zip", "Data/patch-Z.MPQ"}) {
        m_game.write(file, "x");
    }
    ASSERT_EQ(call("uninstall_duskglass"), Json(nullptr));
    for (const char* gone :
         {"version.dll", "MistShade.dll", "MistShade.ini", "lampdata.bin", "liquiddata.bin",
          "MistShade.log", "MistShade-spots.txt", "MistShade-spots", "Duskglass-Setup.cmd",
          "Duskglass", "Morvathen/duskglass.txt", "Morvathen/hold.txt", "Morvathen/backup"}) {
        EXPECT_FALSE(m_game.has(gone)) << gone;
    }
    EXPECT_TRUE(m_game.has("Morvathen/download/Duskglass-0.7.2.zip"));
    EXPECT_TRUE(m_game.has("Data/patch-Z.MPQ"));
    EXPECT_FALSE(m_app->state().prefs().duskglass);
}

// As root no permission stops a delete: a non-empty folder of the file's name stands in for a
// library the running client holds open.
TEST_F(ModCommands, AFileThatCannotBeDeletedStopsTheUninstall) {
    install("0.7.0");
    fs::remove(m_game / "version.dll");
    m_game.write("version.dll/held", "x");
    EXPECT_EQ(call("uninstall_duskglass"), std::unexpected(std::string("cannotWrite|version.dll")));
    EXPECT_TRUE(m_game.has("MistShade.dll"));
    EXPECT_TRUE(m_game.has("MistShade.ini"));
    EXPECT_TRUE(m_app->state().prefs().duskglass);

    fs::remove_all(m_game / "version.dll");
    m_game.write("version.dll", "proxy");
    fs::remove(m_game / "MistShade.dll");
    m_game.write("MistShade.dll/held", "x");
    EXPECT_EQ(call("uninstall_duskglass"),
              std::unexpected(std::string("cannotWrite|MistShade.dll")));
    EXPECT_FALSE(m_game.has("version.dll"));
    EXPECT_TRUE(m_game.has("MistShade.ini"));
    EXPECT_TRUE(m_game.has("Morvathen/duskglass.txt"));
}

// Half a mod is neither installed nor gone: an uninstall that deleted something before it was
// stopped is completed by the next start, and Play does not bring the mod back.
TEST_F(ModCommands, AnUninstallStoppedHalfWayIsCompletedByTheNextStart) {
    install("0.7.0");
    fs::remove(m_game / "version.dll");
    m_game.write("version.dll/held", "x");
    ASSERT_EQ(call("uninstall_duskglass"), std::unexpected(std::string("cannotWrite|version.dll")));
    EXPECT_FALSE(m_game.has("Morvathen/uninstall.txt")) << "nothing was deleted: nothing to finish";

    fs::remove_all(m_game / "version.dll");
    m_game.write("version.dll", "proxy");
    fs::remove(m_game / "MistShade.dll");
    m_game.write("MistShade.dll/held", "x");
    ASSERT_EQ(call("uninstall_duskglass"),
              std::unexpected(std::string("cannotWrite|MistShade.dll")));
    EXPECT_TRUE(m_game.has("Morvathen/uninstall.txt"));

    fs::remove_all(m_game / "MistShade.dll");  // the game let go of it
    m_app.reset();
    Prefs prefs;
    prefs.game_dir = m_game.path().string();
    prefs.duskglass = true;
    m_app = make_app(prefs);
    const auto background = start_background(*m_app);
    for (const auto* gone : {"MistShade.ini", "Duskglass", "Morvathen/duskglass.txt",
                             "Morvathen/backup", "Morvathen/uninstall.txt"}) {
        EXPECT_FALSE(m_game.has(gone)) << gone;
    }
    EXPECT_FALSE(m_app->state().prefs().duskglass);
    EXPECT_NE(log().find("finished the interrupted Duskglass uninstall"), std::string::npos);
}

TEST_F(ModCommands, RollbackNeedsAnInstalledModAndABackup) {
    EXPECT_EQ(call("rollback_duskglass"), std::unexpected(std::string("notInstalled|")));
    install("0.7.0");
    m_game.write("Morvathen/backup/stray.txt", "a file is no backup");
    EXPECT_EQ(call("rollback_duskglass"), std::unexpected(std::string("noBackup|")));
}

TEST_F(ModCommands, RollbackRestoresTheReplacedRelease) {
    install("0.7.0", {{"Duskglass/kept.txt", "0.7.0 text"}});
    install("0.7.1", {{"Duskglass/kept.txt", "0.7.1 text"}, {"Duskglass/new.txt", "new"}});
    ASSERT_EQ(duskglass::installed_version(m_game.path()), duskglass::parse_mod_version("0.7.1"));

    EXPECT_EQ(call("rollback_duskglass"), Json("0.7.0"));
    EXPECT_EQ(duskglass::installed_version(m_game.path()), duskglass::parse_mod_version("0.7.0"));
    EXPECT_EQ(m_game.read("Duskglass/kept.txt"), "0.7.0 text");
    EXPECT_EQ(m_game.read("version.dll"), "proxy 0.7.0");
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=0.7.0\r\n");
    EXPECT_FALSE(m_game.has("Duskglass/new.txt"));
    EXPECT_FALSE(m_game.has("added.txt"));
    EXPECT_EQ(m_game.read("Morvathen/duskglass.txt"), "0.7.0");
    EXPECT_EQ(m_game.read("Morvathen/hold.txt"), "0.7.1");
    EXPECT_FALSE(m_game.has("Morvathen/backup/Duskglass-0.7.0"));
    EXPECT_NE(log().find(" rolled back to 0.7.0\n"), std::string::npos);

    EXPECT_EQ(call("rollback_duskglass"), std::unexpected(std::string("noBackup|")));
}

TEST_F(ModCommands, RollbackTakesTheNewestBackupWhateverItsName) {
    install("0.8.0");
    m_game.write("Morvathen/backup/Duskglass-0.9.0/Duskglass/from.txt", "0.9.0");
    m_game.write("Morvathen/backup/Duskglass-nightly/Duskglass/from.txt", "nightly");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(m_game / "Morvathen/backup/Duskglass-0.9.0", now - std::chrono::hours(2));
    fs::last_write_time(m_game / "Morvathen/backup/Duskglass-nightly", now - std::chrono::hours(1));

    EXPECT_EQ(call("rollback_duskglass"), Json("0.0.0"));
    EXPECT_EQ(m_game.read("Duskglass/from.txt"), "nightly");
    EXPECT_EQ(m_game.read("Morvathen/duskglass.txt"), "0.0.0");
    EXPECT_EQ(m_game.read("Morvathen/hold.txt"), "0.8.0");
    EXPECT_TRUE(m_game.has("Morvathen/backup/Duskglass-0.9.0"));

    EXPECT_EQ(call("rollback_duskglass"), Json("0.9.0"));
    EXPECT_EQ(m_game.read("Duskglass/from.txt"), "0.9.0");
}

TEST_F(ModCommands, RollbackIgnoresAddedNamesOutsideTheGameFolder) {
    // The game lives one level down, so that "../" reaches a file of the test's own.
    m_game.write("Game/version.dll", "proxy");
    m_game.write("Game/MistShade.dll", test::library_with_version(0, 7, 0, 0));
    m_game.write("Game/Morvathen/backup/Duskglass-0.6.0/added.txt",
                 " Duskglass\\extra.txt \r\n\r\n../outside.txt\r\n/Sub/x.txt\r\n");
    m_game.write("Game/Duskglass/extra.txt", "x");
    m_game.write("Game/Sub/x.txt", "x");
    m_game.write("outside.txt", "not ours");
    Prefs prefs;
    prefs.game_dir = (m_game / "Game").string();
    m_app = make_app(prefs);

    EXPECT_EQ(call("rollback_duskglass"), Json("0.6.0"));
    EXPECT_FALSE(m_game.has("Game/Duskglass/extra.txt"));
    EXPECT_FALSE(m_game.has("Game/Sub/x.txt"));
    EXPECT_TRUE(m_game.has("outside.txt"));
}

}  // namespace
}  // namespace morvathen
