#pragma once

#include <string>
#include <string_view>

namespace morvathen::duskglass {

// The text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace morvathen::duskglass
