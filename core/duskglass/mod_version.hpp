#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvathen::duskglass {

// A Duskglass version: major, minor, patch, build, compared from the left.
struct ModVersion {
    std::array<std::uint32_t, 4> parts{};

    auto operator<=>(const ModVersion&) const = default;
};

// 2 to 4 dot-separated unsigned 32-bit decimals ("+" allowed once in front); missing parts are 0.
std::optional<ModVersion> parse_mod_version(std::string_view text);

// "0.7.0" when the build part is 0, "0.7.0.3" otherwise.
std::string mod_version_text(const ModVersion& version);

}  // namespace morvathen::duskglass
