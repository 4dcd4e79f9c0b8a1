#include "app/downloads/speed_limit.hpp"

#include <algorithm>
#include <thread>

namespace morvathen {

namespace {

// Short enough that pause answers at once under any limit.
constexpr auto k_nap = std::chrono::milliseconds(50);

}  // namespace

SpeedLimit::SpeedLimit(std::uint64_t bytes_per_second, Clock::time_point start)
    : m_bytes_per_second(bytes_per_second), m_start(start) {}

SpeedLimit::Clock::time_point SpeedLimit::due(std::uint64_t bytes) const {
    if (m_bytes_per_second == 0) {
        return m_start;
    }
    // Whole seconds and the rest apart: no product overflows and no precision is lost.
    const auto seconds = std::chrono::seconds(bytes / m_bytes_per_second);
    const auto rest = std::chrono::duration<double>(
        static_cast<double>(bytes % m_bytes_per_second) / static_cast<double>(m_bytes_per_second));
    return m_start + seconds + std::chrono::duration_cast<Clock::duration>(rest);
}

Result<> SpeedLimit::hold(std::uint64_t bytes, const Watch& watch) const {
    const auto target = due(bytes);
    for (auto now = Clock::now(); now < target; now = Clock::now()) {
        if (watch) {
            TRY_VOID(watch());
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(target - now, k_nap));
    }
    return {};
}

}  // namespace morvathen
