#include "core/duskglass/settings_record.hpp"

#include <algorithm>

#include "core/basics/any_case_path.hpp"
#include "core/basics/text.hpp"
#include "core/duskglass/installed_state.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/mod_section.hpp"
#include "core/duskglass/settings_documents.hpp"

namespace morvathen::duskglass {

Result<Json> read_settings(const std::optional<std::filesystem::path>& game_dir) {
    if (!game_dir) {
        return fail_coded("noGame");
    }
    if (!installed_version(*game_dir)) {
        return fail_coded("notInstalled");
    }
    TRY(auto values, read_mod_section(*game_dir));
    Json value_object = Json::object();
    for (auto& [key, value] : values) {
        value_object[key] = std::move(value);
    }
    return Json{{"schema", load_settings_document(*game_dir, SettingsDocument::schema)},
                {"presets", load_settings_document(*game_dir, SettingsDocument::presets)},
                {"values", std::move(value_object)},
                {"path", path_any_case(*game_dir, k_settings_file).string()}};
}

Result<SettingPairs> settings_pairs_of(const Json& values) {
    if (!values.is_object()) {
        return fail_message("values must be an object");
    }
    SettingPairs pairs;
    for (const auto& item : values.items()) {
        if (!item.value().is_string()) {
            return fail_message("value of " + item.key() + " must be a text");
        }
        pairs.emplace_back(item.key(), item.value().get<std::string>());
    }
    std::ranges::sort(pairs, {}, &SettingPairs::value_type::first);
    return pairs;
}

Result<Json> write_settings(const std::optional<std::filesystem::path>& game_dir,
                            const Json& values, const SetSettings& set) {
    if (!game_dir) {
        return fail_coded("noGame");
    }
    TRY(const auto pairs, settings_pairs_of(values));
    TRY(const SettingPairs waiting, set(*game_dir, pairs));
    TRY(Json record, read_settings(game_dir));
    // As the file will read once they are set: a key the file spells otherwise keeps its spelling.
    Json& shown = record["values"];
    for (const auto& [key, value] : waiting) {
        std::string name = key;
        for (const auto& item : shown.items()) {
            if (ascii_lower(item.key()) == ascii_lower(key)) {
                name = item.key();
                break;
            }
        }
        shown[name] = value;
    }
    return record;
}

}  // namespace morvathen::duskglass
