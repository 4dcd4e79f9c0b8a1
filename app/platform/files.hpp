#pragma once

#include <filesystem>
#include <string_view>

#include "core/error.hpp"

namespace morvathen::platform {

// Replaces a file's content so that a crash leaves either the old or the new file, never a
// truncated one: write a temporary file beside it, flush it to disk, rename it over the target.
// Creates missing parent folders.
Result<> replace_file_durably(const std::filesystem::path& path, std::string_view content);

}  // namespace morvathen::platform
