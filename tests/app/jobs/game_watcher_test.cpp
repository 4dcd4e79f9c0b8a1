// The game watcher against real processes named like the game.
#include "app/jobs/game_watcher.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include "app/platform/process_control.hpp"
#include "tests/support/test_app.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

class GameWatcherTest : public ::testing::Test {
protected:
    // A copy of sleep under the game's name, once the process list shows it so.
    std::unique_ptr<platform::Process> start_game_named(const fs::path& relative) {
        const auto program = m_app.temp() / relative;
        fs::create_directories(program.parent_path());
        fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
        fs::permissions(program, fs::perms::owner_all);
        auto& processes = *m_app.app().platform().processes;
        auto process = processes.start({.program = program, .arguments = {"30"}});
        EXPECT_TRUE(process);
        if (!process) {
            return nullptr;
        }
        // Until its program runs, a new process carries the name of the one that started it.
        std::string seen = "nothing";
        EXPECT_TRUE(test::wait_until([&] {
            for (const auto& listed : processes.list()) {
                if (listed.id == (*process)->id()) {
                    seen = listed.name;
                    return seen == program.filename().string();
                }
            }
            return false;
        })) << "the process list shows "
            << seen << " for " << program;
        return std::move(*process);
    }
    std::vector<Json> game_events() { return m_app.events().payloads("game"); }
    void set_game_dir(std::optional<fs::path> folder) {
        ASSERT_TRUE(m_app.call(
            "set_prefs", Json{{"prefs", {{"gameDir", folder ? Json(folder->string()) : Json()}}}}));
    }

    test::TestApp m_app;
};

TEST_F(GameWatcherTest, CountsTheGameFromItsFolderInAnyLetterCase) {
    struct Case {
        const char* name;
        const char* program;
        std::optional<const char*> game_dir;
        bool counts;
    };
    const std::vector<Case> cases = {
        {"from the game folder", "WoW/Wow.exe", "WoW", true},
        {"upper-case name", "WoW/WOW.EXE", "WoW", true},
        {"lower-case name", "WoW/wow.exe", "WoW", true},
        {"from another folder", "Other/Wow.exe", "WoW", false},
        {"any folder without a game folder", "Other/Wow.exe", std::nullopt, true},
        {"another program", "WoW/Wowx.exe", "WoW", false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in folders of its own, with no game of an earlier case still running.
        const fs::path base = "case" + std::to_string(round++);
        set_game_dir(c.game_dir ? std::optional(m_app.temp() / base / *c.game_dir) : std::nullopt);
        m_app.events().clear();
        m_app.state().running.store(false);
        auto game = start_game_named(base / c.program);
        GameWatcher watcher(m_app.app(), std::chrono::hours(1));
        watcher.check_once();
        EXPECT_EQ(m_app.state().running.load(), c.counts);
        EXPECT_EQ(game_events(), c.counts ? std::vector<Json>{true} : std::vector<Json>{});
        ::kill(static_cast<pid_t>(game->id()), SIGKILL);
        (void)game->wait();
    }
}

TEST_F(GameWatcherTest, CountsAGameFolderReachedThroughALink) {
    struct Case {
        const char* name;
        const char* game_dir;  // as the player typed it
    };
    const std::vector<Case> cases = {
        {"a link to the game folder", "Link"},
        {"a link to the folder above", "Above/WoW"},
        {"a trailing separator", "Real/WoW/"},
        {"a dot on the way", "Real/./WoW"},
    };
    fs::create_directories(m_app.temp() / "Real/WoW");
    fs::create_directory_symlink(m_app.temp() / "Real/WoW", m_app.temp() / "Link");
    fs::create_directory_symlink(m_app.temp() / "Real", m_app.temp() / "Above");
    auto game = start_game_named("Real/WoW/Wow.exe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_game_dir(m_app.temp().path().string() + "/" + c.game_dir);
        m_app.state().running.store(false);
        GameWatcher watcher(m_app.app(), std::chrono::hours(1));
        watcher.check_once();
        EXPECT_TRUE(m_app.state().running.load());
    }
    ::kill(static_cast<pid_t>(game->id()), SIGKILL);
    (void)game->wait();
}

// Only a game that its runner handed on to another process is waited for: a game that play saw
// come up and that is gone has ended.
TEST_F(GameWatcherTest, WaitsOnlyForAGameHandedOnToComeUp) {
    set_game_dir(m_app.temp() / "WoW");
    const auto now = std::chrono::system_clock::now();
    using enum AppState::GameStart;
    struct Case {
        const char* name;
        std::chrono::system_clock::time_point started;
        AppState::GameStart how;
        bool running;
    };
    const std::vector<Case> cases = {
        {"handed on just now, not up yet", now, handed_on, true},
        {"handed on more than a minute ago and never seen", now - std::chrono::seconds(61),
         handed_on, false},
        {"seen by play just now, gone", now, seen, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.events().clear();
        // What play leaves behind when it has started the game.
        m_app.state().set_last_game_start(c.started, c.how);
        m_app.state().running.store(true);
        GameWatcher watcher(m_app.app(), std::chrono::hours(1));
        watcher.check_once();
        EXPECT_EQ(m_app.state().running.load(), c.running);
        EXPECT_EQ(game_events(), c.running ? std::vector<Json>{} : std::vector<Json>{false});
    }
}

TEST_F(GameWatcherTest, AStartedGameThatWasSeenStopsAtOnce) {
    set_game_dir(m_app.temp() / "WoW");
    m_app.state().set_last_game_start(std::chrono::system_clock::now(),
                                      AppState::GameStart::handed_on);
    GameWatcher watcher(m_app.app(), std::chrono::milliseconds(50));
    auto game = start_game_named("WoW/Wow.exe");
    ASSERT_TRUE(test::wait_until([&] { return m_app.state().running.load(); }));
    ::kill(static_cast<pid_t>(game->id()), SIGKILL);
    (void)game->wait();
    EXPECT_TRUE(test::wait_until([&] { return !m_app.state().running.load(); }))
        << "events: " << Json(game_events()).dump();
    EXPECT_EQ(game_events(), (std::vector<Json>{true, false}));
}

TEST_F(GameWatcherTest, ReportsTheGameStartingAndStopping) {
    set_game_dir(m_app.temp() / "WoW");
    GameWatcher watcher(m_app.app(), std::chrono::milliseconds(50));
    auto game = start_game_named("WoW/Wow.exe");
    ASSERT_TRUE(test::wait_until([&] { return m_app.state().running.load(); }))
        << "the game was not seen; events: " << dump_compact(Json(game_events()));
    ::kill(static_cast<pid_t>(game->id()), SIGKILL);
    (void)game->wait();
    EXPECT_TRUE(test::wait_until([&] { return !m_app.state().running.load(); }))
        << "the game's end was not seen; events: " << dump_compact(Json(game_events()));
    EXPECT_EQ(game_events(), (std::vector<Json>{true, false}));
}

}  // namespace
}  // namespace morvathen
