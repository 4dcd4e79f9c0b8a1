#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace morvathen::platform {

// std::fopen for a path of any characters (Windows takes them only through its wide form).
// Null with errno set on failure.
std::FILE* open_c_file(const std::filesystem::path& path, const char* mode);

// Moves the file's position to `offset`, past 2 GiB too. False with errno set on failure.
bool seek_c_file(std::FILE* file, std::uint64_t offset);

// Flushes the stream and the system's cache of the file to the disk. False with errno set.
bool sync_c_file(std::FILE* file);

}  // namespace morvathen::platform
