#include "app/app.hpp"

#include "app/diagnostics/crash_check.hpp"
#include "app/duskglass/mod_steps.hpp"
#include "app/jobs/game_watcher.hpp"

namespace morvathen {

namespace {

constexpr std::chrono::seconds k_first_crash_check_delay{20};

}  // namespace

App::App(SiteConfig site, std::unique_ptr<AppState> state, Platform platform, EventSink& events)
    : m_site(std::move(site)),
      m_state(std::move(state)),
      m_log(m_state->log_path()),
      m_platform(std::move(platform)),
      m_events(events) {}

App::~App() {
    m_stopping.store(true);
    m_watcher.reset();
    m_pools.join();
}

void App::start_background() {
    // Before anything reads the mod's state: an install a kill interrupted is completed first.
    if (const auto game_dir = m_state->prefs().game_dir) {
        (void)finish_interrupted_install(*this, *game_dir);
    }
    start_crash_check(*this, k_first_crash_check_delay);
    if (!m_watcher) {
        m_watcher = std::make_unique<GameWatcher>(*this);
    }
}

}  // namespace morvathen
