#pragma once

#include <filesystem>
#include <optional>

namespace morvathen::platform {

// The file this process was started from, or nothing when the system does not say.
std::optional<std::filesystem::path> running_executable();

}  // namespace morvathen::platform
