#pragma once

#include <cstdio>
#include <filesystem>

namespace morvathen::platform {

// std::fopen for a path of any characters (Windows takes them only through its wide form).
// Null with errno set on failure.
std::FILE* open_c_file(const std::filesystem::path& path, const char* mode);

}  // namespace morvathen::platform
