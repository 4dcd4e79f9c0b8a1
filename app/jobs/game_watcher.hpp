#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace morvathen {

class App;

// Whether the game of the chosen folder (or any, without one) shows in the process list; game
// folders are compared with their links resolved.
bool game_process_running(App& app);

// Watches the process list on its own thread and keeps the running flag true while the game
// runs; emits `game` on every change and starts a crash check shortly after the game stops.
class GameWatcher {
public:
    static constexpr std::chrono::milliseconds k_interval{2000};
    static constexpr std::chrono::seconds k_crash_check_delay{5};
    // How long a game that its runner handed on to another process may take to show up.
    static constexpr std::chrono::seconds k_start_grace{60};

    explicit GameWatcher(App& app, std::chrono::milliseconds interval = k_interval,
                         std::chrono::milliseconds start_grace = k_start_grace);
    ~GameWatcher();
    GameWatcher(const GameWatcher&) = delete;
    GameWatcher& operator=(const GameWatcher&) = delete;

    // One look at the process list; the thread calls it every interval.
    void check_once();

private:
    void run(std::stop_token stop);
    // Whether the game that play started last, handed on by its runner, may still be on its
    // way up.
    bool awaiting_start(bool seen);

    App& m_app;
    std::chrono::milliseconds m_interval;
    std::chrono::milliseconds m_start_grace;
    std::mutex m_check_mutex;  // tests call check_once beside the thread
    std::optional<std::chrono::system_clock::time_point> m_start_seen;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

}  // namespace morvathen
