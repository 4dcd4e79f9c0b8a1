#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// True for the launcher's own section name, in any ASCII letter case.
bool is_mod_section(std::string_view name);

// Key to value of every `MistShade` section of a settings text (a later line wins).
std::map<std::string, std::string> mod_section_values(std::string_view text);

// The same for the game folder's `MistShade.ini`; an unreadable file is an error naming it.
Result<std::map<std::string, std::string>> read_mod_section(const std::filesystem::path& game_dir);

}  // namespace morvathen::duskglass
