#include "app/platform/process_identity.hpp"

#include <unistd.h>

namespace morvathen::platform {

std::uint64_t current_process_id() {
    return static_cast<std::uint64_t>(::getpid());
}

}  // namespace morvathen::platform
