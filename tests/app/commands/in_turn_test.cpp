// Work run in turn: one at a time, in arrival order, on a single pool thread at a time.
#include "app/commands/in_turn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvathen {
namespace {

// A pool run by hand: what was posted waits until the test runs it.
struct HandPool {
    std::vector<std::function<void()>> posted;

    void run_next() {
        auto next = std::move(posted.front());
        posted.erase(posted.begin());
        next();
    }
};

TEST(InTurn, RunsWorkOneAtATimeInArrivalOrder) {
    HandPool pool;
    InTurn in_turn([&pool](std::function<void()> work) { pool.posted.push_back(std::move(work)); });
    std::vector<std::string> ran;

    in_turn.run([&] {
        ran.push_back("first");
        // Work that comes while other work runs waits for it, on the same pool thread.
        in_turn.run([&] { ran.push_back("third"); });
    });
    in_turn.run([&] { ran.push_back("second"); });
    ASSERT_EQ(pool.posted.size(), 1u) << "a second pool thread was asked for while work waited";
    EXPECT_TRUE(ran.empty());

    pool.run_next();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(pool.posted.empty());

    // Idle again: the next work asks for a pool thread of its own.
    in_turn.run([&] { ran.push_back("fourth"); });
    ASSERT_EQ(pool.posted.size(), 1u);
    pool.run_next();
    EXPECT_EQ(ran.back(), "fourth");
}

}  // namespace
}  // namespace morvathen
