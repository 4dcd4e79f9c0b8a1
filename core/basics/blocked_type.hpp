#pragma once

#include <string_view>

namespace morvathen {

// True for the 23 file types that can run code, by the text after the last "." of the last
// "/"-separated component, ASCII case ignored. Files from the site never carry them; of a
// package's entries only the mod's own programs may.
bool has_blocked_type(std::string_view name);

}  // namespace morvathen
