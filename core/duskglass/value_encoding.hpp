#pragma once

#include <optional>
#include <string>

#include "core/basics/json.hpp"

namespace morvathen::duskglass {

// How a JSON value is written into a settings file: booleans "1"/"0", integers as written,
// other numbers as the shortest round-trip decimal with a "." and a digit after it, texts as
// they are. None for any other JSON type.
std::optional<std::string> settings_value_text(const Json& value);

}  // namespace morvathen::duskglass
