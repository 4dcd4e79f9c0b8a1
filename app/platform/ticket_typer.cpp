#include "app/platform/ticket_typer.hpp"

#include <thread>

namespace morvathen::platform {

void sleep_for_pause(TypingPause, std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace morvathen::platform
