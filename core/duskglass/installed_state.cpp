#include "core/duskglass/installed_state.hpp"

#include "core/basics/any_case_path.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/product_version.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

namespace {

bool present(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

std::optional<ModVersion> version_in_file(const std::filesystem::path& path) {
    const auto text = read_file_bytes(path);
    return text ? parse_mod_version(*text) : std::nullopt;
}

std::optional<ModVersion> installed_version(const std::filesystem::path& game_dir) {
    const auto library = path_any_case(game_dir, k_effect_library);
    if (!present(library) || !present(path_any_case(game_dir, k_proxy_library))) {
        return std::nullopt;
    }
    if (const auto bytes = read_file_bytes(library)) {
        if (const auto version = library_product_version(*bytes)) {
            return version;
        }
    }
    return version_in_file(game_dir / k_version_file).value_or(ModVersion{});
}

std::optional<ModVersion> hold_version(const std::filesystem::path& game_dir) {
    return version_in_file(game_dir / k_hold_file);
}

}  // namespace morvathen::duskglass
