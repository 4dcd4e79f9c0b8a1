#include "core/duskglass/preset_values.hpp"

#include <set>

#include "core/basics/json.hpp"
#include "core/duskglass/settings_documents.hpp"
#include "core/duskglass/value_encoding.hpp"

namespace morvathen::duskglass {

namespace {

const Json* member(const Json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const Json* chosen_preset(const Json& presets, std::string_view id) {
    for (const auto& preset : presets) {
        const Json* preset_id = member(preset, "id");
        if (preset_id != nullptr && preset_id->is_string() &&
            preset_id->get_ref<const std::string&>() == id) {
            return &preset;
        }
    }
    return nullptr;
}

const Json* schema_default(const Json& schema, const std::string& key) {
    const Json* settings = member(schema, "settings");
    const Json* definition = settings == nullptr ? nullptr : member(*settings, key);
    return definition == nullptr ? nullptr : member(*definition, "default");
}

}  // namespace

SettingPairs preset_values_from(std::string_view presets_text, std::string_view schema_text,
                                std::string_view preset_id) {
    const auto document = parse_json(presets_text);
    const Json* presets = document ? member(*document, "presets") : nullptr;
    if (presets == nullptr || !presets->is_array()) {
        return {};
    }
    const Json schema = parse_json(schema_text).value_or(Json::object());
    const Json* chosen = chosen_preset(*presets, preset_id);
    const Json* chosen_values = chosen == nullptr ? nullptr : member(*chosen, "values");

    std::set<std::string> keys;
    for (const auto& preset : *presets) {
        if (const Json* values = member(preset, "values");
            values != nullptr && values->is_object()) {
            for (const auto& item : values->items()) {
                keys.insert(item.key());
            }
        }
    }

    SettingPairs pairs;
    for (const auto& key : keys) {
        const Json* value = chosen_values == nullptr ? nullptr : member(*chosen_values, key);
        if (value == nullptr) {
            value = schema_default(schema, key);
        }
        if (value == nullptr) {
            continue;
        }
        if (auto text = settings_value_text(*value)) {
            pairs.emplace_back(key, std::move(*text));
        }
    }
    return pairs;
}

SettingPairs preset_values(const std::filesystem::path& game_dir, std::string_view preset_id) {
    return preset_values_from(settings_document_text(game_dir, SettingsDocument::presets),
                              settings_document_text(game_dir, SettingsDocument::schema),
                              preset_id);
}

}  // namespace morvathen::duskglass
