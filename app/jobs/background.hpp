#pragma once

#include <memory>

namespace morvathen {

class App;
class GameWatcher;

// The work that runs beside the commands for as long as a shell runs: the game watcher and the
// first crash check. Dropped before the application it works on.
class Background {
public:
    explicit Background(std::unique_ptr<GameWatcher> watcher);
    ~Background();
    Background(Background&&) noexcept;
    Background& operator=(Background&&) noexcept;

private:
    std::unique_ptr<GameWatcher> m_watcher;
};

// What every shell does once the application is set up: completes a mod install that a kill
// interrupted (before anything reads the mod's state), starts the game watcher and schedules the
// first crash check.
[[nodiscard]] Background start_background(App& app);

}  // namespace morvathen
