#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen::duskglass {

// Merges the player's settings file into a new version of it. A key counts as changed by the
// player when `current` holds it and the previous pristine copy lacks it or holds another value;
// changed keys keep the player's value, keys the player deleted stay deleted, and the new text's
// order, comments and blank lines are kept. Names compare exactly. CR LF line ends.
std::string merge_settings(const std::optional<std::string>& previous_pristine,
                           std::string_view current, std::string_view new_text);

}  // namespace morvathen::duskglass
