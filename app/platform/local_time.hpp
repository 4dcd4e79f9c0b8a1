#pragma once

#include <cstdint>
#include <vector>

#include "core/diagnostics/local_date_time.hpp"

namespace morvathen::platform {

// The instants a wall-clock time of this computer stands for, under its time-zone rules as they
// are when called (TZ included): none in a skipped gap, two in a repeated hour, in order.
std::vector<std::int64_t> local_time_instants(const LocalDateTime& local);

}  // namespace morvathen::platform
