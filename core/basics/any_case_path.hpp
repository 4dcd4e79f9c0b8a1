#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string_view>

namespace morvathen {

// Windows and Wine ignore letter case, so a game folder copied from Windows may hold "WoW.exe",
// "DATA" or "Data/ENUS". These find the spelling that is there (ASCII letter case ignored), so
// that a read finds the file and a write replaces it instead of making a second one beside it.
// The name as given is tried first: a folder is listed only when that misses.

// The entry of `folder` named `name` in any letter case: `folder / name` when that exists as
// spelled, else the first match in byte order among the first `examined` entries listed, else
// `folder / name`.
std::filesystem::path entry_any_case(
    const std::filesystem::path& folder, std::string_view name,
    std::size_t examined = std::numeric_limits<std::size_t>::max());

// `relative` ("/" between components) below `folder`, each component in the spelling that
// exists; from the first missing component on, as given.
std::filesystem::path path_any_case(const std::filesystem::path& folder, std::string_view relative);

}  // namespace morvathen
