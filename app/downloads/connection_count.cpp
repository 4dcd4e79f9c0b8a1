#include "app/downloads/connection_count.hpp"

#include <algorithm>

namespace morvathen {

namespace {

constexpr auto k_shortest_window = std::chrono::seconds(1);
constexpr double k_worth_it = 1.2;
// A download this close to its limit has no use for more connections.
constexpr double k_near_limit = 0.9;

}  // namespace

ConnectionCount::ConnectionCount(std::size_t most, std::uint64_t limit, Clock::time_point start)
    : m_most(std::max<std::size_t>(most, 1)),
      m_limit(limit),
      m_settled(m_most == 1),
      m_changed(start) {}

void ConnectionCount::observe(Clock::time_point now, std::uint64_t received, bool warm) {
    if (m_settled) {
        return;
    }
    if (!m_window_start) {
        if (warm) {
            m_window_start = now;
            m_window_received = received;
            m_window = std::max<Clock::duration>(k_shortest_window, 2 * (now - m_changed));
        }
        return;
    }
    const auto elapsed = now - *m_window_start;
    if (elapsed < m_window) {
        return;
    }
    const double rate = static_cast<double>(received - m_window_received) /
                        std::chrono::duration<double>(elapsed).count();
    if (m_limit != 0 && rate >= k_near_limit * static_cast<double>(m_limit)) {
        m_settled = true;
        return;
    }
    if (m_last_rate && rate < k_worth_it * *m_last_rate) {
        // The last step brought nothing: back to the count before it, but never below two,
        // which cost little where one suffices.
        m_target = std::max(m_before, std::min<std::size_t>(2, m_most));
        m_settled = true;
        return;
    }
    m_last_rate = rate;
    m_before = m_target;
    m_target = std::min(m_most, m_target * 2);
    m_settled = m_target == m_before;
    m_changed = now;
    m_window_start.reset();
}

}  // namespace morvathen
