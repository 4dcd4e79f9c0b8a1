#pragma once

#include <string>

namespace morvathen::platform {

// The device name sent with a sign-in: `COMPUTERNAME` when set and valid Unicode, otherwise
// the system's own name for the machine (on Linux the host name, "Linux" when that fails; the
// Windows build falls back to "Windows").
std::string device_name();

}  // namespace morvathen::platform
