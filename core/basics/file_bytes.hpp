#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen {

// The whole file as bytes; nothing when it does not exist; fails when it exists but cannot be read.
Result<std::optional<std::string>> read_file_bytes(const std::filesystem::path& path);
// The whole file's bytes; fails with the file error, also when it does not exist.
Result<std::string> read_whole_file(const std::filesystem::path& path);
// At most the first `limit` bytes of the file.
Result<std::string> read_file_head(const std::filesystem::path& path, std::uint64_t limit);
// Creates the folder and any missing parents; one that exists already is fine.
Result<> create_folders(const std::filesystem::path& folder);
// Copies the file over `to`, making `to`'s folder first.
Result<> copy_file_into(const std::filesystem::path& from, const std::filesystem::path& to);
// Replaces the file's content; the folder must exist.
Result<> write_file_bytes(const std::filesystem::path& path, std::string_view content);

// File-system questions that answer false instead of failing.
bool is_regular_file_quietly(const std::filesystem::path& path);
bool is_folder_quietly(const std::filesystem::path& path);
bool exists_quietly(const std::filesystem::path& path);

}  // namespace morvathen
