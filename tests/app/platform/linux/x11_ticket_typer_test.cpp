#include "app/platform/linux/x11_ticket_typer.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "app/platform/process_control.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/wait_until.hpp"
#include "tests/support/x_key_recorder.hpp"
#include "tests/support/xvfb.hpp"

namespace morvathen::platform {
namespace {

using namespace std::chrono_literals;

// Short waits: the behaviour, not the clock, is under test.
constexpr TypingTimings k_quick{
    .window_limit = 20s, .poll = 20ms, .idle_limit = 1s, .settle = 50ms, .activate = 50ms};

// The game stands in as a sleeping child process whose id the recorder's window claims.
class TicketTyping : public testing::Test {
protected:
    void SetUp() override {
        m_xvfb = Xvfb::start();
        ASSERT_TRUE(m_xvfb) << "Xvfb did not start";
        auto started = m_processes->start({.program = "/bin/sleep", .arguments = {"60"}});
        ASSERT_THAT(started, test::IsOk());
        m_game = std::move(*started);
        m_recorder = XKeyRecorder::open(m_xvfb->display(), m_game->id(), "Game Window");
        ASSERT_TRUE(m_recorder);
    }
    void TearDown() override {
        m_recorder.reset();
        if (m_game) {
            ::kill(static_cast<pid_t>(m_game->id()), SIGKILL);
            (void)m_game->wait();
        }
    }

    TypingOutcome type(const std::string& ticket, TypingTimings timings = k_quick,
                       TypingSleep sleep = sleep_for_pause, TypingTarget target = {}) {
        if (target.process_id == 0) {
            target.process_id = m_game->id();
        }
        return make_x11_ticket_typer(m_xvfb->display(), timings, std::move(sleep))
            ->type_ticket(target, ticket);
    }

    std::unique_ptr<Xvfb> m_xvfb;
    std::unique_ptr<ProcessControl> m_processes = make_process_control();
    std::unique_ptr<Process> m_game;
    std::unique_ptr<XKeyRecorder> m_recorder;
    test::TempDir m_folder;
};

TEST_F(TicketTyping, TicketAndReturnArrive) {
    const std::string ticket = "Ab3-x_Z9/+=q!";
    EXPECT_EQ(type(ticket), TypingOutcome::typed);
    EXPECT_EQ(m_recorder->typed(), ticket + "\n");
}

TEST_F(TicketTyping, WindowTitledLikeTheGameOfAnotherProcessReceivesNothing) {
    // The recorder's window carries the game's title but belongs to another process: another
    // client, perhaps of another server.
    TypingTimings short_limit = k_quick;
    short_limit.window_limit = 300ms;
    EXPECT_EQ(type("t1", short_limit, sleep_for_pause, {.process_id = 999999999}),
              TypingOutcome::no_window);
    EXPECT_EQ(m_recorder->typed(), "");
}

TEST_F(TicketTyping, WindowOfAProcessTheGameStartedReceivesTheTicket) {
    // A wrapper (a startWith script, Wine's start) runs the game as its child: the window's
    // owner is then a descendant of the process the launcher started.
    auto wrapper = m_processes->start({.program = "/bin/sh",
                                       .arguments = {"-c", "sleep 60 & echo $! > pid; wait"},
                                       .working_folder = m_folder.path()});
    ASSERT_THAT(wrapper, test::IsOk());
    std::string child;
    ASSERT_TRUE(test::wait_until([&] {
        std::ifstream in(m_folder.path() / "pid");
        return static_cast<bool>(std::getline(in, child)) && !child.empty();
    }));
    auto recorder = XKeyRecorder::open(m_xvfb->display(), std::stoull(child), "Game Window");
    ASSERT_TRUE(recorder);
    m_recorder.reset();
    EXPECT_EQ(type("t2", k_quick, sleep_for_pause, {.process_id = (*wrapper)->id()}),
              TypingOutcome::typed);
    EXPECT_EQ(recorder->typed(), "t2\n");
    ::kill(static_cast<pid_t>(std::stoull(child)), SIGKILL);
    ::kill(static_cast<pid_t>((*wrapper)->id()), SIGKILL);
    (void)(*wrapper)->wait();
}

TEST_F(TicketTyping, WindowThatLosesTheFocusReceivesNothing) {
    // The focus moves away while the login screen settles, and again right after the window was
    // brought forward.
    int steals = 0;
    const auto steal_focus = [&](TypingPause pause, std::chrono::milliseconds duration) {
        if (pause == TypingPause::settle || pause == TypingPause::activate) {
            m_recorder->focus_elsewhere();
            ++steals;
        }
        sleep_for_pause(pause, duration);
    };
    EXPECT_EQ(type("secret-ticket", k_quick, steal_focus), TypingOutcome::lost_focus);
    EXPECT_EQ(steals, 2) << "the window was brought forward once";
    EXPECT_EQ(m_recorder->typed(), "");
}

TEST_F(TicketTyping, NothingTypedInOtherCases) {
    TypingTimings short_limit = k_quick;
    short_limit.window_limit = 200ms;
    struct Case {
        const char* name;
        std::string ticket;
        TypingTimings timings;
        TypingTarget target;
        TypingOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"a character the layout lacks", "abc\xD0\xB6", k_quick, {}, TypingOutcome::cannot_type},
        {"a control character", "ab\tc", k_quick, {}, TypingOutcome::cannot_type},
        {"no window of the process",
         "abc",
         short_limit,
         {.process_id = 999999999},
         TypingOutcome::no_window},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(type(c.ticket, c.timings, sleep_for_pause, c.target), c.outcome);
        EXPECT_EQ(m_recorder->typed(), "");
    }
}

TEST(TicketTypingWithoutDisplay, EndsWithoutTyping) {
    const auto typer = make_x11_ticket_typer(":4711", k_quick, sleep_for_pause);
    EXPECT_EQ(typer->type_ticket({.process_id = 1}, "abc"), TypingOutcome::no_display);
}

}  // namespace
}  // namespace morvathen::platform
