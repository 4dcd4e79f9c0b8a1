#pragma once

#include <string_view>

namespace morvathen {

// True for the characters Unicode counts as white space (its White_Space property).
bool is_unicode_space(char32_t c);

// The UTF-8 text without leading and trailing Unicode white space. Bytes that are not valid
// UTF-8 end the trimming on their side.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace morvathen
