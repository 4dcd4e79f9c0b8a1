#include "core/game_folder/game_layout.hpp"

namespace morvathen {

std::filesystem::path data_folder(const std::filesystem::path& game) {
    return game / "Data";
}

std::filesystem::path work_folder(const std::filesystem::path& game) {
    return game / "Morvathen";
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

std::filesystem::path managed_relative_path(std::string_view path) {
    std::filesystem::path relative;
    while (!path.empty()) {
        const auto end = path.find_first_of("/\\");
        const auto component = path.substr(0, end);
        if (!component.empty()) {
            relative /= std::filesystem::path(component);
        }
        if (end == std::string_view::npos) {
            break;
        }
        path.remove_prefix(end + 1);
    }
    return relative;
}

}  // namespace morvathen
