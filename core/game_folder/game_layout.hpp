#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace morvathen {

// The game's own names are found in any letter case (any_case_path.hpp); the launcher's work
// folder is its own and keeps its spelling.
inline constexpr std::string_view k_game_program_name = "Wow.exe";
inline constexpr std::string_view k_data_folder_name = "Data";
inline constexpr std::string_view k_work_folder_name = "Morvathen";

// `Wow.exe` of a game folder, in the spelling that is there.
std::filesystem::path game_program(const std::filesystem::path& game);
// `Data`, in the spelling that is there.
std::filesystem::path data_folder(const std::filesystem::path& game);
// `Morvathen/`: everything of the launcher's own in the game folder.
std::filesystem::path work_folder(const std::filesystem::path& game);
// `Morvathen/patches/`: archives of other realms, set aside under their own names.
std::filesystem::path keeping_folder(const std::filesystem::path& game);
// `Morvathen/patches/files/`: managed files set aside, at their paths below it.
std::filesystem::path kept_files_folder(const std::filesystem::path& game);
// `Morvathen/download/`: downloads in progress.
std::filesystem::path download_folder(const std::filesystem::path& game);

// Archive `name` (a plain file name) in Data and in the keeping folder, in the spelling that is
// there.
std::filesystem::path archive_path(const std::filesystem::path& game, std::string_view name);
std::filesystem::path kept_archive_path(const std::filesystem::path& game, std::string_view name);

// A managed file's path (slash or backslash between folders) below `root` (the game folder or
// the kept-files folder), in the spelling that is there; nothing for a path that is no plain
// relative path.
std::optional<std::filesystem::path> managed_path(const std::filesystem::path& root,
                                                  std::string_view path);

}  // namespace morvathen
