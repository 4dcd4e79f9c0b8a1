#pragma once

#include <atomic>
#include <memory>

#include "app/events.hpp"
#include "app/log.hpp"
#include "app/platform/platform.hpp"
#include "app/pools.hpp"
#include "app/site/site_config.hpp"
#include "app/state/app_state.hpp"

namespace morvathen {

class GameWatcher;

inline constexpr std::string_view k_launcher_version = MORVATHEN_VERSION;

// Everything a command or background task reaches: the shared state, the log, the events, the
// platform facilities and the pools. Lives as long as the process.
class App {
public:
    App(SiteConfig site, std::unique_ptr<AppState> state, Platform platform, EventSink& events);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Starts the game watcher and schedules the first crash check; the shells call it once
    // after setup, tests only when they watch.
    void start_background();

    const SiteConfig& site() const { return m_site; }
    AppState& state() { return *m_state; }
    const Log& log() const { return m_log; }
    Platform& platform() { return m_platform; }
    EventSink& events() { return m_events; }
    Pools& pools() { return m_pools; }
    // Set when the back end ends: waits that may last (a runner not done) give up.
    bool stopping() const { return m_stopping.load(); }

private:
    SiteConfig m_site;
    std::unique_ptr<AppState> m_state;
    Log m_log;
    Platform m_platform;
    EventSink& m_events;
    Pools m_pools;
    std::atomic<bool> m_stopping{false};
    // Last, so that it stops before anything it uses goes away.
    std::unique_ptr<GameWatcher> m_watcher;
};

}  // namespace morvathen
