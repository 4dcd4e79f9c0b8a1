#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace morvathen {

class App;

// Watches the process list on its own thread and keeps the running flag true while the game
// runs; emits `game` on every change and starts a crash check shortly after the game stops.
class GameWatcher {
public:
    static constexpr std::chrono::milliseconds k_interval{2000};
    static constexpr std::chrono::seconds k_crash_check_delay{5};

    explicit GameWatcher(App& app, std::chrono::milliseconds interval = k_interval);
    ~GameWatcher();
    GameWatcher(const GameWatcher&) = delete;
    GameWatcher& operator=(const GameWatcher&) = delete;

    // One look at the process list; the thread calls it every interval.
    void check_once();

private:
    void run(std::stop_token stop);

    App& m_app;
    std::chrono::milliseconds m_interval;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

}  // namespace morvathen
