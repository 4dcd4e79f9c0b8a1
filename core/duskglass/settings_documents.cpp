#include "core/duskglass/settings_documents.hpp"

#include "core/basics/any_case_path.hpp"
#include "core/duskglass/builtin_documents.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

namespace {

std::filesystem::path document_path(const std::filesystem::path& game_dir, SettingsDocument which) {
    return path_any_case(game_dir,
                         which == SettingsDocument::schema ? k_schema_file : k_presets_file);
}

std::string_view builtin_text(SettingsDocument which) {
    return which == SettingsDocument::schema ? builtin_schema_text() : builtin_presets_text();
}

}  // namespace

std::string settings_document_text(const std::filesystem::path& game_dir, SettingsDocument which) {
    auto text = read_file_bytes(document_path(game_dir, which));
    return text ? std::move(*text) : std::string(builtin_text(which));
}

Json load_settings_document(const std::filesystem::path& game_dir, SettingsDocument which) {
    if (auto text = read_file_bytes(document_path(game_dir, which))) {
        if (auto parsed = parse_json(*text)) {
            return std::move(*parsed);
        }
    }
    auto builtin = parse_json(builtin_text(which));
    return builtin ? std::move(*builtin) : Json(nullptr);
}

}  // namespace morvathen::duskglass
