#include "app/platform/process_identity.hpp"

#include <windows.h>

namespace morvathen::platform {

std::uint64_t current_process_id() {
    return GetCurrentProcessId();
}

}  // namespace morvathen::platform
