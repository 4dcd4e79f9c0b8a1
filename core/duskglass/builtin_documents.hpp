#pragma once

#include <string_view>

namespace morvathen::duskglass {

// The settings schema and presets compiled into the launcher, as their JSON texts; the copies
// in the game folder win when they can be read (see settings_documents.hpp).
std::string_view builtin_schema_text();
std::string_view builtin_presets_text();

}  // namespace morvathen::duskglass
