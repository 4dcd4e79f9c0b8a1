#include "app/duskglass/mod_steps.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/duskglass/setup_command.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

TEST(SetupCommand, FifteenArgumentsInOrder) {
    const fs::path game = "/games/wow";
    EXPECT_EQ(duskglass::setup_arguments(game, "deDE"),
              (std::vector<std::string>{
                  "--data", "/games/wow/Data", "--out", "/games/wow/lampdata.bin", "--liquids",
                  "/games/wow/liquiddata.bin", "--liquid-maps", "0,1,530,571", "--water-textures",
                  "/games/wow/Duskglass", "--stamp", "/games/wow/Duskglass/setup.stamp", "--locale",
                  "deDE", "--background"}));
}

TEST(SetupCommand, WindowsPathsForAToolStartedThroughWine) {
    const fs::path game = "/home/ann/.wine/drive_c/WoW";
    const auto through_wine = duskglass::tool_command(
        {.program = "/usr/bin/wine", .arguments = {(game / "Wow.exe").string()}}, game, {});
    struct Case {
        const char* name;
        duskglass::PathForm form;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        {"inside the game's own prefix",
         duskglass::path_form_for(through_wine, game),
         {"C:\\WoW\\Data", "C:\\WoW\\lampdata.bin", "C:\\WoW\\liquiddata.bin", "C:\\WoW\\Duskglass",
          "C:\\WoW\\Duskglass\\setup.stamp"}},
        {"another prefix chosen by the runner",
         duskglass::path_form_for(
             duskglass::tool_command({.program = "/usr/bin/wine",
                                      .arguments = {(game / "Wow.exe").string()},
                                      .environment = {{"WINEPREFIX", "/other"}}},
                                     game, {}),
             game),
         {"Z:\\home\\ann\\.wine\\drive_c\\WoW\\Data",
          "Z:\\home\\ann\\.wine\\drive_c\\WoW\\lampdata.bin",
          "Z:\\home\\ann\\.wine\\drive_c\\WoW\\liquiddata.bin",
          "Z:\\home\\ann\\.wine\\drive_c\\WoW\\Duskglass",
          "Z:\\home\\ann\\.wine\\drive_c\\WoW\\Duskglass\\setup.stamp"}},
        {"started by itself",
         duskglass::path_form_for(duskglass::tool_command({.program = game / "Wow.exe"}, game, {}),
                                  game),
         {"/home/ann/.wine/drive_c/WoW/Data", "/home/ann/.wine/drive_c/WoW/lampdata.bin",
          "/home/ann/.wine/drive_c/WoW/liquiddata.bin", "/home/ann/.wine/drive_c/WoW/Duskglass",
          "/home/ann/.wine/drive_c/WoW/Duskglass/setup.stamp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arguments = duskglass::setup_arguments(game, "enUS", c.form);
        EXPECT_EQ((std::vector<std::string>{arguments[1], arguments[3], arguments[5], arguments[9],
                                            arguments[11]}),
                  c.paths);
    }
}

TEST(SetupCommand, TheToolTakesThePlaceOfTheGame) {
    const fs::path game = "/games/wow";
    const std::vector<std::string> args = {"--background"};
    const std::string tool = "/games/wow/Duskglass/lamp_extract.exe";

    const auto native = duskglass::tool_command({.program = game / "Wow.exe"}, game, args);
    EXPECT_EQ(native.program, tool);
    EXPECT_EQ(native.arguments, args);
    EXPECT_EQ(native.working_folder, game);

    const auto wine = duskglass::tool_command({.program = "/usr/bin/wine",
                                               .arguments = {"/games/wow/Wow.exe"},
                                               .environment = {{"WINEPREFIX", "/games"}},
                                               .working_folder = "/elsewhere"},
                                              game, args);
    EXPECT_EQ(wine.program, "/usr/bin/wine");
    EXPECT_EQ(wine.arguments, (std::vector<std::string>{tool, "--background"}));
    EXPECT_EQ(wine.environment,
              (std::vector<std::pair<std::string, std::string>>{{"WINEPREFIX", "/games"}}));
    EXPECT_EQ(wine.working_folder, game);

    const auto bottle = duskglass::tool_command(
        {.program = "/cx/wine", .arguments = {"--bottle", "WoW", "/games/wow/Wow.exe"}}, game,
        args);
    EXPECT_EQ(bottle.arguments,
              (std::vector<std::string>{"--bottle", "WoW", tool, "--background"}));
}

class SetupStep : public ::testing::Test {
protected:
    SetupStep() {
        fs::create_directories(m_game / "data");
        Prefs prefs;
        prefs.game_dir = m_game.path().string();
        prefs.start_with = "/bin/sh";  // runs the stand-in tool, a shell script
        auto state = std::make_unique<AppState>(m_game / "data/prefs.json",
                                                m_game / "data/launcher.log", prefs, SiteData{});
        m_app = std::make_unique<App>(
            make_site_config("https://morvathen.example"), std::move(state),
            Platform{.processes = platform::make_process_control()}, nullptr, m_events);
    }

    Result<> run() { return run_setup_step(*m_app, m_game.path(), 1, 2); }

    std::vector<Json> progress() const {
        std::vector<Json> events;
        for (const auto& [name, payload] : m_events.events()) {
            EXPECT_EQ(name, "progress");
            events.push_back(payload);
        }
        return events;
    }

    test::DuskglassFolder m_game;
    test::RecordingSink m_events;
    std::unique_ptr<App> m_app;
};

TEST_F(SetupStep, WithoutTheToolItSucceedsAtOnce) {
    ASSERT_TRUE(run());
    EXPECT_TRUE(m_events.events().empty());
    EXPECT_FALSE(m_game.has("Duskglass/setup.log"));
}

TEST_F(SetupStep, RunsTheToolWithItsArgumentsAndEndsAtTheFullBar) {
    m_game.write("Data/frFR/locale-frFR.MPQ", "");
    m_game.write("Data/enGB/readme.txt", "no locale archive here");
    m_game.write("Duskglass/setup.log", "an older run's output");
    m_game.write("Duskglass/lamp_extract.exe",
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$PWD/arguments.txt\"\n"
                 "echo extracting\n");
    const auto outcome = run();
    ASSERT_THAT(outcome, test::IsOk());

    // The runner is a stand-in for Wine, so the tool gets Windows paths.
    std::string game = "Z:" + m_game.path().string();
    std::ranges::replace(game, '/', '\\');
    EXPECT_EQ(m_game.read("arguments.txt"),
              "--data\n" + game + "\\Data\n--out\n" + game + "\\lampdata.bin\n--liquids\n" + game +
                  "\\liquiddata.bin\n--liquid-maps\n0,1,530,571\n--water-textures\n" + game +
                  "\\Duskglass\n--stamp\n" + game +
                  "\\Duskglass\\setup.stamp\n--locale\nfrFR\n--background\n");
    EXPECT_EQ(m_game.read("Duskglass/setup.log"), "extracting\n");

    const auto events = progress();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), Json::parse(R"({"step":"setup","name":"Duskglass","done":1000,
        "total":1000,"speed":0,"index":1,"count":2})"));
    for (const auto& event : events) {
        EXPECT_LE(event["done"].get<std::uint64_t>(), event == events.back() ? 1000u : 950u);
    }
}

TEST_F(SetupStep, AToolStillRunningReportsProgressBelowTheCap) {
    m_game.write("Duskglass/lamp_extract.exe", "sleep 0.7\n");
    ASSERT_TRUE(run());
    const auto events = progress();
    ASSERT_GE(events.size(), 2u);  // at least one tick while it ran, then the full bar
    EXPECT_EQ(events.front()["total"], 1000);
    EXPECT_LE(events.front()["done"].get<std::uint64_t>(), 950u);
}

TEST_F(SetupStep, AFailingToolFailsTheStepAndLeavesItsOutputInTheLog) {
    m_game.write("Duskglass/lamp_extract.exe", "echo 'no archives found' >&2\nexit 3\n");
    const auto outcome = run();
    ASSERT_THAT(outcome, test::HasCode("setupFailed"));
    EXPECT_EQ(m_game.read("Duskglass/setup.log"), "no archives found\n");
    for (const auto& event : progress()) {
        EXPECT_NE(event["done"], 1000);
    }
}

TEST_F(SetupStep, AMissingRunnerIsASetupFailure) {
    Prefs prefs = m_app->state().prefs();
    prefs.start_with = "/nonexistent/runner";
    ASSERT_TRUE(m_app->state().save_prefs(prefs));
    m_game.write("Duskglass/lamp_extract.exe", "exit 0\n");
    const auto outcome = run();
    ASSERT_THAT(outcome, test::HasCode("setupFailed"));
}

// A program picked by hand (here a shell standing in for a Wine build) runs the tool in the
// prefix that holds the game, and the tool's paths are of that prefix.
TEST(SetupStepInAPrefix, AProgramPickedByHandRunsTheToolInTheGamesPrefix) {
    test::TempDir folder;
    const fs::path prefix = folder.path() / "prefix";
    const fs::path game = prefix / "drive_c/WoW";
    test::write_file(game / "Duskglass/lamp_extract.exe",
                     "{ echo \"prefix=$WINEPREFIX\"; echo \"data=$2\"; } > \"$PWD/noted.txt\"\n");
    Prefs prefs;
    prefs.game_dir = game.string();
    prefs.start_with = "/bin/sh";
    test::RecordingSink events;
    App app(make_site_config("https://morvathen.example"),
            std::make_unique<AppState>(folder.path() / "prefs.json", folder.path() / "launcher.log",
                                       prefs, SiteData{}),
            Platform{.processes = platform::make_process_control()}, nullptr, events);

    const auto outcome = run_setup_step(app, game, 0, 1);
    ASSERT_THAT(outcome, test::IsOk());
    EXPECT_EQ(test::read_file(game / "noted.txt"),
              "prefix=" + prefix.string() + "\ndata=C:\\WoW\\Data\n");
}

}  // namespace
}  // namespace morvathen
