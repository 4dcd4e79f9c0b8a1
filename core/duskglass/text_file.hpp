#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// The whole file as bytes; the error carries the system's reason and the path.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// Replaces the file's content with `bytes`, creating it when missing (not its folders).
Result<> write_file_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace morvathen::duskglass
