#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace morvathen {

// How many connections a download keeps open. Over a long, lossy path one TCP connection carries
// a fraction of the line, so the count doubles while the doubling raises the throughput by a
// fifth or more; a step that brought nothing is taken back (to two at the least) and the count
// stays there. A step
// is judged over a window that starts once every new connection has begun its body and lasts at
// least a second, longer when the connections took long to start (a long round trip).
class ConnectionCount {
public:
    using Clock = std::chrono::steady_clock;

    // `limit`: the bytes a second the download may take, 0 for none; near it nothing grows.
    ConnectionCount(std::size_t most, std::uint64_t limit, Clock::time_point start);

    std::size_t target() const { return m_target; }
    bool settled() const { return m_settled; }

    // Told, every little while, the bytes received so far and whether every connection of the
    // target has begun its body.
    void observe(Clock::time_point now, std::uint64_t received, bool warm);

private:
    std::size_t m_most;
    std::uint64_t m_limit;
    std::size_t m_target = 1;
    std::size_t m_before = 1;
    bool m_settled = false;
    Clock::time_point m_changed;
    std::optional<Clock::time_point> m_window_start;
    Clock::duration m_window{};
    std::uint64_t m_window_received = 0;
    std::optional<double> m_last_rate;
};

}  // namespace morvathen
