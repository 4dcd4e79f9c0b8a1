#pragma once

#include <string>
#include <string_view>

namespace morvathen {

// The bytes as valid UTF-8: every invalid sequence (its longest well-formed start) becomes one
// U+FFFD, the way lossy readers of files do it.
std::string lossy_utf8(std::string_view bytes);

}  // namespace morvathen
