#pragma once

#include <filesystem>
#include <string_view>

namespace morvathen {

// The folders the launcher uses inside a game folder.
std::filesystem::path data_folder(const std::filesystem::path& game);
// `Morvathen/`: everything of the launcher's own in the game folder.
std::filesystem::path work_folder(const std::filesystem::path& game);
// `Morvathen/patches/`: archives of other realms, set aside under their own names.
std::filesystem::path keeping_folder(const std::filesystem::path& game);
// `Morvathen/patches/files/`: managed files set aside, at their paths below it.
std::filesystem::path kept_files_folder(const std::filesystem::path& game);
// `Morvathen/download/`: downloads in progress.
std::filesystem::path download_folder(const std::filesystem::path& game);

// A managed file's path (slash or backslash between folders) as a relative path.
std::filesystem::path managed_relative_path(std::string_view path);

}  // namespace morvathen
