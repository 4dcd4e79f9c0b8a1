#include "app/app.hpp"

namespace morvathen {

App::App(SiteConfig site, std::unique_ptr<AppState> state, Platform platform,
         std::unique_ptr<Updater> updater, EventSink& events)
    : m_site(std::move(site)),
      m_state(std::move(state)),
      m_log(m_state->log_path()),
      m_platform(std::move(platform)),
      m_updater(std::move(updater)),
      m_events(events) {}

App::~App() {
    m_stopping.store(true);
    m_pools.join();
}

}  // namespace morvathen
