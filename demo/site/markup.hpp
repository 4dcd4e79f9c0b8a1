#pragma once

#include <string>
#include <string_view>

namespace morvathen::demo {

// Text made safe to stand inside HTML or SVG, in an element or a quoted attribute.
std::string escape_markup(std::string_view text);

}  // namespace morvathen::demo
