#pragma once

#include <chrono>

namespace morvathen {

class App;

// Starts a crash check on the task pool after `delay`; the wait holds no thread and is dropped
// when the launcher exits first.
void start_crash_check(App& app, std::chrono::seconds delay);

// Runs one crash check now on the calling thread: finds the client's crash reports of the last
// week, remembers those of other servers and uploads ours, each once. Ends at once while
// another check runs.
void run_crash_check(App& app);

}  // namespace morvathen
