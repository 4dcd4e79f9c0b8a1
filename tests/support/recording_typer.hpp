#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "app/platform/ticket_typer.hpp"

namespace morvathen::test {

// Records what it was asked to type instead of typing. Called from the game's own thread.
class RecordingTyper final : public platform::TicketTyper {
public:
    struct Call {
        std::uint64_t process_id;
        std::string ticket;
        bool operator==(const Call&) const = default;
    };

    platform::TypingOutcome type_ticket(const platform::TypingTarget& target,
                                        std::string ticket) override {
        std::unique_lock lock(m_mutex);
        m_calls.push_back({target.process_id, std::move(ticket)});
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_held; });
        return platform::TypingOutcome::typed;
    }
    // Typing lasts from `hold` until `release`, as a slow game window would make it.
    void hold() {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    std::vector<Call> calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    bool m_held = false;
};

}  // namespace morvathen::test
