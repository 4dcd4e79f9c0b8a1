#pragma once

#include "core/basics/error.hpp"

namespace morvathen {

class App;

// The play preparation: refreshes, checks the game folder, runs the plan step by step with
// progress events, tidies, and with `launch` prepares and starts the game. Runs inside the job
// wrapper, which owns the busy flag.
Result<> play_preparation(App& app, bool launch);

}  // namespace morvathen
