#pragma once

#include "app/platform/platform.hpp"

namespace morvathen::platform {

// Every facility of this operating system, as the shells use them.
Platform make_system_platform();

}  // namespace morvathen::platform
