#pragma once

#include <array>
#include <string_view>

#include "core/duskglass/mod_paths.hpp"

namespace morvathen::duskglass {

// The files uninstall deletes first, in this order; the first that cannot be deleted stops it.
inline constexpr std::array<std::string_view, 10> k_uninstall_files = {
    "version.dll",         "MistShade.dll",          "MistShade.ini", "MistShade-regions.ini",
    "lampdata.bin",        "liquiddata.bin",         "MistShade.log", "MistShade-spots.txt",
    "Duskglass-Setup.cmd", "Duskglass-Uninstall.cmd"};

// Then, every failure ignored: these folders with their contents, the launcher's own mod files,
// and last the backup root (`Morvathen/backup`) with its contents.
inline constexpr std::array<std::string_view, 2> k_uninstall_folders = {"MistShade-spots",
                                                                        "Duskglass"};
inline constexpr std::array<std::string_view, 2> k_uninstall_state_files = {k_version_file,
                                                                            k_hold_file};

}  // namespace morvathen::duskglass
