#pragma once

#include "core/error.hpp"

namespace morvathen {

class App;

// The synchronisation job: refreshes the feeds, checks the game folder, runs the plan's steps
// and, when `launch` is true, starts the game.
Result<> play_preparation(App& app, bool launch);

}  // namespace morvathen
