#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace morvathen {

// The ticket hand-offs still under way in their own threads. The shells wait for them before
// the process exits, so that closing the window after play does not end the typing.
class HandOffs {
public:
    // Longer than the typing step can take (its window limit plus the settle time).
    static constexpr std::chrono::seconds k_exit_limit{90};

    // Counts one hand-off until the answered token goes.
    std::shared_ptr<void> begin();
    // Waits until none is under way; false when `limit` passed first.
    bool wait_idle(std::chrono::milliseconds limit);

private:
    void end();

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::size_t m_count = 0;
};

// The process's one record: the typing threads outlive the calls that start them.
HandOffs& hand_offs();

}  // namespace morvathen
