#include "core/game_folder/game_layout.hpp"

#include "core/basics/any_case_path.hpp"
#include "core/basics/file_name.hpp"

namespace morvathen {

std::filesystem::path game_program(const std::filesystem::path& game) {
    return entry_any_case(game, k_game_program_name);
}

std::filesystem::path data_folder(const std::filesystem::path& game) {
    return entry_any_case(game, k_data_folder_name);
}

std::filesystem::path work_folder(const std::filesystem::path& game) {
    return game / k_work_folder_name;
}

std::filesystem::path keeping_folder(const std::filesystem::path& game) {
    return work_folder(game) / "patches";
}

std::filesystem::path kept_files_folder(const std::filesystem::path& game) {
    return keeping_folder(game) / "files";
}

std::filesystem::path download_folder(const std::filesystem::path& game) {
    return work_folder(game) / "download";
}

std::filesystem::path archive_path(const std::filesystem::path& game, std::string_view name) {
    return entry_any_case(data_folder(game), name);
}

std::filesystem::path kept_archive_path(const std::filesystem::path& game, std::string_view name) {
    return entry_any_case(keeping_folder(game), name);
}

std::optional<std::filesystem::path> managed_path(const std::filesystem::path& root,
                                                  std::string_view path) {
    const auto normal = normal_relative_path(path);
    if (!normal) {
        return std::nullopt;
    }
    return path_any_case(root, *normal);
}

}  // namespace morvathen
