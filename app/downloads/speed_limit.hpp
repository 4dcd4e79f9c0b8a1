#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "core/basics/error.hpp"

namespace morvathen {

// Holds a body to a number of bytes a second on average since its start, by waiting after each
// piece until the bytes received so far are due. The launcher enforces it itself: the HTTP
// client's own limit let bursts through and overshot by a third on an idle machine.
class SpeedLimit {
public:
    using Clock = std::chrono::steady_clock;
    // Asked between short naps of a wait; a failure ends the wait and becomes its result.
    using Watch = std::function<Result<>()>;

    // 0: no limit. The average counts from `start`.
    explicit SpeedLimit(std::uint64_t bytes_per_second, Clock::time_point start = Clock::now());

    // Waits until `bytes` (since the start) are due.
    Result<> hold(std::uint64_t bytes, const Watch& watch) const;
    // When `bytes` are due.
    Clock::time_point due(std::uint64_t bytes) const;

private:
    std::uint64_t m_bytes_per_second;
    Clock::time_point m_start;
};

}  // namespace morvathen
