#pragma once

#include <filesystem>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// Replaces a file's content so that a crash leaves either the old or the new file, never a
// truncated one: write a temporary file beside it, flush it to disk, rename it over the target.
// Creates missing parent folders.
Result<> replace_file_durably(const std::filesystem::path& path, std::string_view content);

// Renames a file over another on the same file system, its content flushed to disk first and
// the target's folder after, so that a crash leaves one of the two whole. Creates missing
// parent folders of the target.
Result<> move_file_durably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace morvathen::platform
