#pragma once

#include <filesystem>
#include <optional>

#include "core/duskglass/mod_version.hpp"

namespace morvathen::duskglass {

// The installed version, or none when `MistShade.dll` or `version.dll` is missing. The version
// is the library's product version when it has one, else `Morvathen/duskglass.txt`, else 0.0.0.
std::optional<ModVersion> installed_version(const std::filesystem::path& game_dir);

// The version the player rolled back from (`Morvathen/hold.txt`), when readable.
std::optional<ModVersion> hold_version(const std::filesystem::path& game_dir);

// A version read from a small text file, when the file reads and parses.
std::optional<ModVersion> version_in_file(const std::filesystem::path& path);

}  // namespace morvathen::duskglass
