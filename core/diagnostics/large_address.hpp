#pragma once

#include <filesystem>
#include <optional>

namespace morvathen {

// Whether a 32-bit x86 Windows program carries the large-address-aware flag; none when the file
// cannot be read or is no such program.
std::optional<bool> large_address_aware(const std::filesystem::path& program);

}  // namespace morvathen
