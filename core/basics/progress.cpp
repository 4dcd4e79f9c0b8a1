#include "core/basics/progress.hpp"

namespace morvathen {

Json write_record(const Progress& progress) {
    return Json{{"step", progress.step},   {"name", progress.name},   {"done", progress.done},
                {"total", progress.total}, {"speed", progress.speed}, {"index", progress.index},
                {"count", progress.count}};
}

std::uint64_t SpeedWindow::add(Clock::time_point when, std::uint64_t done) {
    constexpr auto window = std::chrono::seconds(4);
    m_samples.emplace_back(when, done);
    while (m_samples.size() >= 3 && when - m_samples.front().first > window) {
        m_samples.pop_front();
    }
    const auto& [oldest_time, oldest_done] = m_samples.front();
    const auto& [newest_time, newest_done] = m_samples.back();
    if (newest_time <= oldest_time || newest_done <= oldest_done) {
        return 0;
    }
    const std::chrono::duration<double> seconds = newest_time - oldest_time;
    return static_cast<std::uint64_t>(static_cast<double>(newest_done - oldest_done) / seconds.count());
}

}  // namespace morvathen
