#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/state/digest_store.hpp"
#include "app/state/mod_files.hpp"
#include "app/state/site_data.hpp"
#include "core/prefs/prefs.hpp"

namespace morvathen {

// The one shared state record: created at setup, reached by every command and background task.
// Each lock is held only to copy or replace its record.
class AppState {
public:
    // The state folder (the digests' file) is the log's folder unless given.
    AppState(std::filesystem::path prefs_path, std::filesystem::path log_path, Prefs prefs,
             SiteData site, std::filesystem::path state_folder = {});

    const std::filesystem::path& prefs_path() const { return m_prefs_path; }
    const std::filesystem::path& log_path() const { return m_log_path; }
    std::filesystem::path data_file(std::string_view name) const {
        return m_prefs_path.parent_path() / name;
    }

    Prefs prefs() const;
    // The one save routine: writes prefs.json, and only then replaces the record in memory.
    // Saves follow one another, so the file and the record always agree.
    Result<> save_prefs(const Prefs& prefs);
    // Changes the current record and saves it, with no other save in between, so that two
    // changes of different members both last. Nothing is saved when `change` fails.
    Result<> update_prefs(const std::function<Result<>(Prefs&)>& change);

    // Held around each read-change-write of one file of the data folder (by its name).
    std::mutex& data_file_lock(std::string_view name) const;

    SiteData site() const;
    void set_site(SiteData site);
    // Runs `f` with the site data locked, for readers that need one consistent view throughout.
    template <typename F>
    auto with_site(F&& f) const {
        std::lock_guard lock(m_site_mutex);
        return std::forward<F>(f)(static_cast<const SiteData&>(m_site));
    }
    // Changes the site data under its lock, for a change that keeps part of what is there.
    template <typename F>
    void update_site(F&& f) {
        std::lock_guard lock(m_site_mutex);
        std::forward<F>(f)(m_site);
    }

    // The archives' digests known from earlier checks.
    DigestStore& digests() { return m_digests; }

    // Keeps the writers of the mod's files and settings apart.
    ModFiles& mod_files() { return m_mod_files; }

    // Whether play saw the game it started come up, or its runner ended first, handing the game
    // to a process of its own (Wine's `start`, a game manager) that may show up later.
    enum class GameStart { seen, handed_on };
    std::optional<std::chrono::system_clock::time_point> last_game_start() const;
    // The last start while its game was handed on and play never saw it; nothing otherwise.
    std::optional<std::chrono::system_clock::time_point> handed_on_game_start() const;
    void set_last_game_start(std::chrono::system_clock::time_point when, GameStart how);

    std::atomic<bool> busy{false};
    std::atomic<bool> running{false};
    std::atomic<bool> reinstall_requested{false};
    std::atomic<bool> crash_check_running{false};
    std::atomic<bool> paused{false};

    // Called at each point of a job's mod install (`duskglass::InstallProbe`): tests hold or
    // stop the install there. Set before any job runs.
    std::function<bool(std::string_view point)> install_probe;

private:
    std::filesystem::path m_prefs_path;
    std::filesystem::path m_log_path;
    std::mutex m_save_mutex;  // taken before m_prefs_mutex, never after
    mutable std::mutex m_prefs_mutex;
    Prefs m_prefs;
    mutable std::mutex m_file_locks_mutex;
    mutable std::map<std::string, std::mutex, std::less<>> m_file_locks;
    mutable std::mutex m_site_mutex;
    SiteData m_site;
    mutable std::mutex m_start_mutex;
    std::optional<std::chrono::system_clock::time_point> m_last_game_start;
    bool m_handed_on = false;
    DigestStore m_digests;
    ModFiles m_mod_files;
};

}  // namespace morvathen
