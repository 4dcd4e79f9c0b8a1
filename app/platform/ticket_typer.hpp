#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace morvathen::platform {

// The waits of the typing step.
struct TypingTimings {
    std::chrono::milliseconds window_limit{50000};  // from the start, for the window and the send
    std::chrono::milliseconds poll{250};            // after each look for the window
    std::chrono::milliseconds idle_limit{15000};    // for the game to take input
    std::chrono::milliseconds settle{2500};         // before the keys, for the login screen
    std::chrono::milliseconds activate{300};        // after bringing the window forward
};

enum class TypingPause { poll, idle, settle, activate };
// Sleeps for one of the waits; tests replace it to act at a chosen moment.
using TypingSleep = std::function<void(TypingPause, std::chrono::milliseconds)>;

// Only a window of this process, or of one it started, receives the ticket: a window is never
// chosen by its title, since another client may carry the same one.
struct TypingTarget {
    std::uint64_t process_id = 0;
};

// What happened, for tests and diagnostics; the typing step never reports a failure.
enum class TypingOutcome { typed, no_display, no_window, cannot_type, lost_focus };

// Types a play ticket followed by Return into the game's window: waits for the window, brings
// it forward and sends every key at once only while it still has the focus. Blocks the calling
// thread for up to the window limit plus the settle time.
class TicketTyper {
public:
    virtual ~TicketTyper() = default;
    virtual TypingOutcome type_ticket(const TypingTarget& target, std::string ticket) = 0;
};

void sleep_for_pause(TypingPause pause, std::chrono::milliseconds duration);

std::unique_ptr<TicketTyper> make_ticket_typer(TypingTimings timings = {},
                                               TypingSleep sleep = sleep_for_pause);

}  // namespace morvathen::platform
