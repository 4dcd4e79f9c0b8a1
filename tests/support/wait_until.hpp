#pragma once

#include <chrono>
#include <thread>

namespace morvathen::test {

// Polls `done` until it holds or `limit` has passed; answers its last value. The limit is for a
// loaded machine: a condition that holds costs no more than the time it takes.
template <typename Condition>
bool wait_until(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace morvathen::test
