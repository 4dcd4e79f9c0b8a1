#include "app/platform/child_watch.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <optional>
#include <string>

#include "tests/support/wait_until.hpp"

extern char** environ;

namespace morvathen::platform {
namespace {

pid_t start_shell(const std::string& script) {
    std::array<char*, 4> arguments = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                                      const_cast<char*>(script.c_str()), nullptr};
    pid_t process = 0;
    EXPECT_EQ(::posix_spawn(&process, "/bin/sh", nullptr, nullptr, arguments.data(), environ), 0);
    return process;
}

// Reaped: no longer a child of ours, not even a zombie.
bool reaped(pid_t process) {
    return ::waitpid(process, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// The shell writes its mark once its traps are set, so that a stop never comes before them.
bool wait_for_mark(const std::string& mark) {
    return test::wait_until([&] { return ::access(mark.c_str(), F_OK) == 0; });
}

TEST(WatchedChild, StopEndsAndReapsEveryKindOfChild) {
    struct Case {
        const char* name;
        const char* script;  // %s: the mark file
        bool stop_it_first;  // SIGSTOP, as a frozen process
        WatchedChild::Stopped expected;
    };
    const Case cases[] = {
        {"obeys the request", "touch %s; exec sleep 600", false, WatchedChild::Stopped::asked},
        {"frozen", "touch %s; exec sleep 600", true, WatchedChild::Stopped::asked},
        {"ignores the request", "trap '' TERM; touch %s; exec sleep 600", false,
         WatchedChild::Stopped::killed},
        {"frozen and ignores the request", "trap '' TERM; touch %s; exec sleep 600", true,
         WatchedChild::Stopped::killed},
        {"has ended", "touch %s; exit 3", false, WatchedChild::Stopped::already},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mark = ::testing::TempDir() + "child-watch-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(index++);
        ::unlink(mark.c_str());
        std::string script = c.script;
        script.replace(script.find("%s"), 2, "'" + mark + "'");
        const pid_t process = start_shell(script);
        ASSERT_TRUE(wait_for_mark(mark));
        std::mutex mutex;
        bool told = false;
        WatchedChild child(static_cast<std::uint64_t>(process), [&](int) {
            std::lock_guard lock(mutex);
            told = true;
        });
        if (c.expected == WatchedChild::Stopped::already) {
            ASSERT_TRUE(test::wait_until([&] { return !child.running(); }));
        }
        if (c.stop_it_first) {
            ::kill(process, SIGSTOP);
        }
        EXPECT_EQ(child.stop(std::chrono::milliseconds(500)), c.expected);
        EXPECT_FALSE(child.running());
        EXPECT_TRUE(reaped(process));
        std::lock_guard lock(mutex);
        // Only an end nobody asked for is told.
        EXPECT_EQ(told, c.expected == WatchedChild::Stopped::already);
        ::unlink(mark.c_str());
    }
}

TEST(WatchedChild, AChildThatEndsByItselfIsReapedAndTold) {
    struct Case {
        const char* script;
        int status;
    };
    const Case cases[] = {{"exit 7", 7}, {"kill -KILL $$", 128 + SIGKILL}, {"exit 0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Waits for a line on its standard input first, so that the watch begins before the end.
        int input[2];
        ASSERT_EQ(::pipe(input), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        const std::string script = std::string("read line; ") + c.script;
        std::array<char*, 4> arguments = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                                          const_cast<char*>(script.c_str()), nullptr};
        pid_t process = 0;
        ASSERT_EQ(::posix_spawn(&process, "/bin/sh", &actions, nullptr, arguments.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);

        std::mutex mutex;
        std::optional<int> told;
        WatchedChild child(static_cast<std::uint64_t>(process), [&](int status) {
            std::lock_guard lock(mutex);
            told = status;
        });
        ASSERT_EQ(::write(input[1], "go\n", 3), 3);
        ::close(input[1]);
        ASSERT_TRUE(test::wait_until([&] {
            std::lock_guard lock(mutex);
            return told.has_value();
        })) << "the end was never told";
        EXPECT_EQ(told, c.status);
        EXPECT_FALSE(child.running());
        EXPECT_TRUE(reaped(process)) << "left as a zombie";
    }
}

}  // namespace
}  // namespace morvathen::platform
