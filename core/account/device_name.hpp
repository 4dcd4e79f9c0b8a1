#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen {

// The device name sent with a sign-in: the value of `COMPUTERNAME` when it is set and valid
// Unicode (UTF-8), otherwise the fallback.
std::string device_name_from(std::optional<std::string_view> computer_name,
                             std::string_view fallback);

}  // namespace morvathen
