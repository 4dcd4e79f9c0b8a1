// The GTK thread's runner: work handed over from another thread runs, and is released, on the
// thread of the loop alone, also while no loop runs (before gtk_main, after it has returned).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "app/shell/gtk/main_thread.hpp"

namespace morvathen {
namespace {

// Records the thread that ran the work and the one that released it.
struct Seen {
    std::optional<std::thread::id> ran;
    std::optional<std::thread::id> released;
};

class Release {
public:
    explicit Release(Seen& seen) : m_seen(seen) {}
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;
    ~Release() { m_seen.released = std::this_thread::get_id(); }

private:
    Seen& m_seen;
};

std::function<void()> recording_work(Seen& seen) {
    auto release = std::make_shared<Release>(seen);
    return [&seen, release] { seen.ran = std::this_thread::get_id(); };
}

// Runs on this thread what the default context holds ready: work handed over is attached before
// run_on_main returns, so nothing need be waited for.
void run_what_is_ready() {
    while (g_main_context_pending(nullptr)) {
        g_main_context_iteration(nullptr, FALSE);
    }
}

TEST(MainThreadRunner, WorkFromAnotherThreadWaitsForTheLoopWhileNoneRuns) {
    Seen seen;
    std::thread other([&] { shell::run_on_main(recording_work(seen)); });
    const auto other_id = other.get_id();
    other.join();
    EXPECT_FALSE(seen.ran) << "the work ran on the thread that handed it over";
    EXPECT_FALSE(seen.released) << "the work was released on the thread that handed it over";

    run_what_is_ready();
    ASSERT_TRUE(seen.released) << "the loop ran what was ready, and the work was not among it";
    EXPECT_EQ(seen.ran, std::this_thread::get_id());
    EXPECT_EQ(seen.released, std::this_thread::get_id());
    EXPECT_NE(seen.ran, other_id);
}

TEST(MainThreadRunner, WorkFromTheLoopsOwnThreadRunsAtOnce) {
    ASSERT_TRUE(g_main_context_acquire(nullptr));
    Seen seen;
    shell::run_on_main(recording_work(seen));
    g_main_context_release(nullptr);
    EXPECT_EQ(seen.ran, std::this_thread::get_id());
    EXPECT_EQ(seen.released, std::this_thread::get_id());
}

}  // namespace
}  // namespace morvathen
