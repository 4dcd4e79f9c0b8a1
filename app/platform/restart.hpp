#pragma once

#include <filesystem>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// Replaces this process with `program`, started without arguments in the same environment.
// Returns only when that cannot be done.
Result<> replace_process(const std::filesystem::path& program);

}  // namespace morvathen::platform
