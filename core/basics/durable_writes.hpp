#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen {

// How core code changes a file that the player or the game relies on. The platform layer
// provides both (platform::replace_file_durably, platform::move_file_durably), so that a crash
// or a power cut leaves the old file or the new one, never an empty or half-written one.

// Replaces a file's whole content, creating missing parent folders.
using ReplaceFile = std::function<Result<>(const std::filesystem::path&, std::string_view)>;

// Moves a file over another, also from one file system to another.
using MoveFile =
    std::function<Result<>(const std::filesystem::path& from, const std::filesystem::path& to)>;

}  // namespace morvathen
