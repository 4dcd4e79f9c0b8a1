#pragma once

#include <optional>
#include <string_view>

#include "core/duskglass/mod_version.hpp"

namespace morvathen::duskglass {

// The product version of a Windows library's fixed file information block: the first
// 0xFEEF04BD signature, then the words 16 and 20 bytes after it (major.minor, patch.build).
// None when the signature is missing, the block is cut short or all four numbers are 0.
std::optional<ModVersion> library_product_version(std::string_view bytes);

}  // namespace morvathen::duskglass
