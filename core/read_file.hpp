#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/error.hpp"

namespace morvathen {

// The whole file's bytes; fails with the file error, also when it does not exist.
Result<std::string> read_whole_file(const std::filesystem::path& path);
// At most the first `limit` bytes of the file.
Result<std::string> read_file_head(const std::filesystem::path& path, std::uint64_t limit);

}  // namespace morvathen
