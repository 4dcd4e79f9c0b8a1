#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "core/basics/json.hpp"

namespace morvathen {

// The payload of the `progress` event.
struct Progress {
    std::string step;
    std::string name;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    std::uint64_t speed = 0;
    std::uint32_t index = 0;
    std::uint32_t count = 0;
};

Json write_record(const Progress& progress);

// Bytes per second over roughly the last four seconds of samples.
class SpeedWindow {
public:
    using Clock = std::chrono::steady_clock;

    // Adds a sample and answers the speed, 0 while there is no time between samples.
    std::uint64_t add(Clock::time_point when, std::uint64_t done);

private:
    std::deque<std::pair<Clock::time_point, std::uint64_t>> m_samples;
};

}  // namespace morvathen
