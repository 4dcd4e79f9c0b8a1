#pragma once

#include <filesystem>
#include <string_view>

#include "core/duskglass/set_values.hpp"

namespace morvathen::duskglass {

// The values a preset writes, for every key any preset names (sorted by byte order): the
// preset's own value, else the schema's default; an unknown preset id gives the defaults.
// Presets text that does not parse, or has no `presets` array, gives no values.
SettingPairs preset_values_from(std::string_view presets_text, std::string_view schema_text,
                                std::string_view preset_id);

// The same with the game folder's documents, falling back to the built-in ones.
SettingPairs preset_values(const std::filesystem::path& game_dir, std::string_view preset_id);

}  // namespace morvathen::duskglass
