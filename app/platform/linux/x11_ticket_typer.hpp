#pragma once

#include <memory>
#include <string>

#include "app/platform/ticket_typer.hpp"

namespace morvathen::platform {

// The typing step on an X11 display (empty: the one in DISPLAY), through XTest.
std::unique_ptr<TicketTyper> make_x11_ticket_typer(std::string display, TypingTimings timings,
                                                   TypingSleep sleep);

}  // namespace morvathen::platform
