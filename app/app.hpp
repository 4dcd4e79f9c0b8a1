#pragma once

#include <atomic>
#include <memory>

#include "app/events.hpp"
#include "app/log.hpp"
#include "app/platform/platform.hpp"
#include "app/pools.hpp"
#include "app/site/site_config.hpp"
#include "app/state/app_state.hpp"
#include "app/updater/updater.hpp"

namespace morvathen {

inline constexpr std::string_view k_launcher_version = MORVATHEN_VERSION;

// Everything a command or background task reaches: the shared state, the log, the events, the
// platform facilities, the updater and the pools. Starts nothing of its own: the shells start
// the background work (app/jobs/background.hpp). Lives as long as the process.
class App {
public:
    // `updater` may be null: the launcher then cannot update itself.
    App(SiteConfig site, std::unique_ptr<AppState> state, Platform platform,
        std::unique_ptr<Updater> updater, EventSink& events);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    const SiteConfig& site() const { return m_site; }
    AppState& state() { return *m_state; }
    const Log& log() const { return m_log; }
    Platform& platform() { return m_platform; }
    Updater* updater() const { return m_updater.get(); }
    EventSink& events() { return m_events; }
    Pools& pools() { return m_pools; }
    // Set when the back end ends: waits that may last (a runner not done) give up.
    bool stopping() const { return m_stopping.load(); }

private:
    SiteConfig m_site;
    std::unique_ptr<AppState> m_state;
    Log m_log;
    Platform m_platform;
    std::unique_ptr<Updater> m_updater;
    EventSink& m_events;
    Pools m_pools;
    std::atomic<bool> m_stopping{false};
};

}  // namespace morvathen
