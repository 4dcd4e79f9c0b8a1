#include "app/downloads/connection_count.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace morvathen {
namespace {

using Clock = ConnectionCount::Clock;
using std::chrono::milliseconds;

// Runs a count over a link whose throughput with n connections is `rate(n)` bytes a second,
// each new connection starting its body `warm_up` after it opened; answers the counts seen.
std::vector<std::size_t> run(ConnectionCount& count, const std::function<double(std::size_t)>& rate,
                             milliseconds warm_up) {
    const auto start = Clock::time_point{};
    auto now = start;
    double received = 0;
    auto changed = now;
    std::vector<std::size_t> seen{count.target()};
    for (int step = 0; step < 10000 && !count.settled(); ++step) {
        now += milliseconds(10);
        const bool warm = now - changed >= warm_up;
        if (warm) {
            received += rate(count.target()) / 100;
        }
        const auto before = count.target();
        count.observe(now, static_cast<std::uint64_t>(received), warm);
        if (count.target() != before) {
            changed = now;
            seen.push_back(count.target());
        }
    }
    return seen;
}

TEST(ConnectionCount, GrowsWhileMoreConnectionsBringMore) {
    struct Case {
        const char* name;
        std::function<double(std::size_t)> rate;
        std::uint64_t limit;
        std::vector<std::size_t> counts;
    };
    const std::vector<Case> cases = {
        // Each connection of a lossy path carries a fraction of the line.
        {"lossy, far",
         [](std::size_t n) { return 100e3 * static_cast<double>(n); },
         0,
         {1, 2, 4, 8, 16}},
        {"filled by one", [](std::size_t) { return 5e6; }, 0, {1, 2}},
        {"filled by four",
         [](std::size_t n) { return 1e6 * static_cast<double>(std::min<std::size_t>(n, 4)); },
         0,
         {1, 2, 4, 8, 4}},
        {"one connection reaches the limit", [](std::size_t) { return 1e6; }, 1000000, {1}},
        {"two reach the limit",
         [](std::size_t n) { return 0.6e6 * static_cast<double>(n); },
         1000000,
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionCount count(16, c.limit, Clock::time_point{});
        EXPECT_EQ(run(count, c.rate, milliseconds(600)), c.counts);
        EXPECT_TRUE(count.settled());
    }
}

TEST(ConnectionCount, OneAllowedNeverGrows) {
    ConnectionCount count(1, 0, Clock::time_point{});
    EXPECT_TRUE(count.settled());
    EXPECT_EQ(
        run(
            count, [](std::size_t n) { return 1e5 * static_cast<double>(n); }, milliseconds(100)),
        std::vector<std::size_t>{1});
}

// Connections that take long to start (a long round trip) are judged over a longer window:
// the time before they start is not counted against them.
TEST(ConnectionCount, SlowStartsAreNotCountedAgainstAStep) {
    ConnectionCount count(16, 0, Clock::time_point{});
    EXPECT_EQ(
        run(
            count, [](std::size_t n) { return 1e5 * static_cast<double>(n); }, milliseconds(3000)),
        (std::vector<std::size_t>{1, 2, 4, 8, 16}));
}

}  // namespace
}  // namespace morvathen
