#include "app/jobs/game_watcher.hpp"

#include <algorithm>

#include "app/app.hpp"
#include "app/crashes/crash_check.hpp"
#include "core/game_process.hpp"

namespace morvathen {

GameWatcher::GameWatcher(App& app, std::chrono::milliseconds interval)
    : m_app(app), m_interval(interval), m_thread([this](std::stop_token stop) { run(stop); }) {}

GameWatcher::~GameWatcher() {
    m_thread.request_stop();
    m_wake.notify_all();
}

void GameWatcher::check_once() {
    const auto game_dir = m_app.state().prefs().game_dir;
    const auto processes = m_app.platform().processes->list();
    const bool running = std::ranges::any_of(processes, [&](const platform::ProcessInfo& process) {
        return counts_as_game(process.name, process.executable, game_dir);
    });
    if (m_app.state().running.exchange(running) != running) {
        m_app.events().emit("game", running);
        if (!running) {
            start_crash_check(m_app, k_crash_check_delay);
        }
    }
}

void GameWatcher::run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        check_once();
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, stop, m_interval, [] { return false; });
    }
}

}  // namespace morvathen
