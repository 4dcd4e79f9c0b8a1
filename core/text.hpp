#pragma once

#include <string>
#include <string_view>

namespace morvathen {

// Letter case and white space of ASCII only: the files these helpers read are ASCII-keyed.
std::string ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
std::string_view trim_ascii(std::string_view text);

}  // namespace morvathen
