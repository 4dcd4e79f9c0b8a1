#pragma once

#include <cstdint>

namespace morvathen::platform {

std::uint64_t current_process_id();

}  // namespace morvathen::platform
