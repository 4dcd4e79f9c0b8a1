#pragma once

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
        std::string window_name;
        std::string ticket;
        bool operator==(const Call&) const = default;
    };

    platform::TypingOutcome type_ticket(const platform::TypingTarget& target,
                                        std::string ticket) override {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({target.process_id, target.window_name, std::move(ticket)});
        return platform::TypingOutcome::typed;
    }
    std::vector<Call> calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

}  // namespace morvathen::test
