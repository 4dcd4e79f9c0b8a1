#pragma once

#include <chrono>

namespace morvathen {

class App;

// Starts a crash check on the task pool after `delay`; at most one runs at a time.
void start_crash_check(App& app, std::chrono::seconds delay);

}  // namespace morvathen
