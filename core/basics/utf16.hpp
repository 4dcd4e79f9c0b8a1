#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvathen {

// The number of UTF-16 code units that the UTF-8 text takes; nothing when it is not valid UTF-8.
std::optional<std::size_t> utf16_length(std::string_view utf8);
// Conversions between UTF-8 and UTF-16; nothing for invalid input (such as unpaired surrogates).
std::optional<std::u16string> utf8_to_utf16(std::string_view utf8);
std::optional<std::string> utf16_to_utf8(std::u16string_view utf16);
std::optional<std::u32string> utf8_to_utf32(std::string_view utf8);

}  // namespace morvathen
