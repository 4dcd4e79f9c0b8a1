#pragma once

#include <filesystem>
#include <string>

#include "core/basics/json.hpp"

namespace morvathen::duskglass {

enum class SettingsDocument { schema, presets };

// The document's text: the game folder's copy when it can be read, else the built-in one.
std::string settings_document_text(const std::filesystem::path& game_dir, SettingsDocument which);

// The parsed document for the page: the game folder's copy when it reads and parses, else the
// built-in copy, else null.
Json load_settings_document(const std::filesystem::path& game_dir, SettingsDocument which);

}  // namespace morvathen::duskglass
