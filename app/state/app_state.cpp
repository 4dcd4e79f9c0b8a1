#include "app/state/app_state.hpp"

#include "app/platform/files.hpp"

namespace morvathen {

AppState::AppState(std::filesystem::path prefs_path, std::filesystem::path log_path, Prefs prefs,
                   SiteData site, std::filesystem::path state_folder)
    : m_prefs_path(std::move(prefs_path)),
      m_log_path(std::move(log_path)),
      m_prefs(std::move(prefs)),
      m_site(std::move(site)),
      m_digests((state_folder.empty() ? m_log_path.parent_path() : state_folder) / "digests.json") {
}

Prefs AppState::prefs() const {
    std::lock_guard lock(m_prefs_mutex);
    return m_prefs;
}

Result<> AppState::save_prefs(const Prefs& prefs) {
    std::lock_guard save(m_save_mutex);
    TRY_VOID(platform::replace_file_durably(m_prefs_path, prefs_file_text(prefs)));
    std::lock_guard lock(m_prefs_mutex);
    m_prefs = prefs;
    return {};
}

Result<> AppState::update_prefs(const std::function<Result<>(Prefs&)>& change) {
    std::lock_guard save(m_save_mutex);
    Prefs prefs = this->prefs();
    TRY_VOID(change(prefs));
    TRY_VOID(platform::replace_file_durably(m_prefs_path, prefs_file_text(prefs)));
    std::lock_guard lock(m_prefs_mutex);
    m_prefs = std::move(prefs);
    return {};
}

std::mutex& AppState::data_file_lock(std::string_view name) const {
    std::lock_guard lock(m_file_locks_mutex);
    auto found = m_file_locks.find(name);
    if (found == m_file_locks.end()) {
        found = m_file_locks.try_emplace(std::string(name)).first;
    }
    return found->second;
}

SiteData AppState::site() const {
    std::lock_guard lock(m_site_mutex);
    return m_site;
}

void AppState::set_site(SiteData site) {
    std::lock_guard lock(m_site_mutex);
    m_site = std::move(site);
}

std::optional<std::chrono::system_clock::time_point> AppState::last_game_start() const {
    std::lock_guard lock(m_start_mutex);
    return m_last_game_start;
}

std::optional<std::chrono::system_clock::time_point> AppState::handed_on_game_start() const {
    std::lock_guard lock(m_start_mutex);
    return m_handed_on ? m_last_game_start : std::nullopt;
}

void AppState::set_last_game_start(std::chrono::system_clock::time_point when, GameStart how) {
    std::lock_guard lock(m_start_mutex);
    m_last_game_start = when;
    m_handed_on = how == GameStart::handed_on;
}

}  // namespace morvathen
