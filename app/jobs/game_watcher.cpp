#include "app/jobs/game_watcher.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/app.hpp"
#include "app/diagnostics/crash_check.hpp"
#include "core/play/game_process.hpp"

namespace morvathen {

namespace {

namespace fs = std::filesystem;

// Symlinks resolved, so that a game folder reached through a link matches /proc's real path.
std::optional<std::string> canonical_text(const std::optional<fs::path>& path) {
    if (!path) {
        return std::nullopt;
    }
    std::error_code error;
    auto resolved = fs::weakly_canonical(*path, error);
    return error ? path->lexically_normal().string() : resolved.string();
}

}  // namespace

bool game_process_running(App& app) {
    const auto game_dir = app.state().prefs().game_dir;
    const auto canonical_dir =
        game_dir ? canonical_text(fs::path(*game_dir)) : std::optional<std::string>();
    const auto processes = app.platform().processes->list();
    return std::ranges::any_of(processes, [&](const platform::ProcessInfo& process) {
        if (!counts_as_game(process.name, process.executable, std::nullopt)) {
            return false;
        }
        std::optional<fs::path> executable;
        if (process.executable && process.executable->has_parent_path()) {
            executable = fs::path(*canonical_text(process.executable->parent_path())) /
                         process.executable->filename();
        }
        return counts_as_game(process.name, executable, canonical_dir);
    });
}

GameWatcher::GameWatcher(App& app, std::chrono::milliseconds interval,
                         std::chrono::milliseconds start_grace)
    : m_app(app),
      m_interval(interval),
      m_start_grace(start_grace),
      m_thread([this](std::stop_token stop) { run(stop); }) {}

GameWatcher::~GameWatcher() {
    m_thread.request_stop();
    m_wake.notify_all();
}

void GameWatcher::check_once() {
    std::lock_guard check_lock(m_check_mutex);
    const bool running = game_process_running(m_app);
    if (awaiting_start(running)) {
        return;
    }
    if (m_app.state().running.exchange(running) != running) {
        m_app.events().emit("game", running);
        if (!running) {
            start_crash_check(m_app, k_crash_check_delay);
        }
    }
}

bool GameWatcher::awaiting_start(bool seen) {
    // Only a game handed on is waited for: play itself saw any other come up, and a start that
    // failed is no start.
    const auto started = m_app.state().handed_on_game_start();
    if (!started) {
        return false;
    }
    if (seen) {
        m_start_seen = started;
        return false;
    }
    return m_start_seen != started && std::chrono::system_clock::now() - *started < m_start_grace;
}

void GameWatcher::run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        check_once();
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, stop, m_interval, [] { return false; });
    }
}

}  // namespace morvathen
