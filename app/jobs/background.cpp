#include "app/jobs/background.hpp"

#include <chrono>

#include "app/app.hpp"
#include "app/diagnostics/crash_check.hpp"
#include "app/duskglass/mod_steps.hpp"
#include "app/jobs/game_watcher.hpp"

namespace morvathen {

namespace {

constexpr std::chrono::seconds k_first_crash_check_delay{20};

}  // namespace

Background::Background(std::unique_ptr<GameWatcher> watcher) : m_watcher(std::move(watcher)) {}
Background::~Background() = default;
Background::Background(Background&&) noexcept = default;
Background& Background::operator=(Background&&) noexcept = default;

Background start_background(App& app) {
    if (const auto game_dir = app.state().prefs().game_dir) {
        (void)finish_interrupted_install(app, *game_dir);
    }
    start_crash_check(app, k_first_crash_check_delay);
    return Background(std::make_unique<GameWatcher>(app));
}

}  // namespace morvathen
