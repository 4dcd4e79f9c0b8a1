#pragma once

#include <filesystem>
#include <vector>

#include "core/game_folder/game_check.hpp"

namespace morvathen {

inline constexpr int k_scan_depth = 2;
inline constexpr std::size_t k_scan_entries_per_folder = 400;

// Looks for client folders below the roots (two levels deep, skipping system, recycle and
// developer folders and never entering a client) after the preferred folders that hold a client.
// One check per distinct folder, letter case ignored, in discovery order; each proves that the
// launcher can write there, as the player chooses among them.
std::vector<GameCheck> find_game_folders(const std::vector<std::filesystem::path>& roots,
                                         const std::vector<std::filesystem::path>& preferred);

// The user folders (Desktop, Downloads, Documents) of the Wine prefixes inside an application
// bundle, in the order a search should visit them.
std::vector<std::filesystem::path> bundle_scan_roots(const std::filesystem::path& bundle);

// Checks what the player picked: an application bundle is searched for a usable client,
// `Wow.exe` itself or a folder inside a client stands for the client's folder, and a folder
// above clients offers the one found below it (as the search would, a usable one first). The
// check proves that the launcher can write there.
GameCheck check_picked_path(const std::filesystem::path& picked);

}  // namespace morvathen
