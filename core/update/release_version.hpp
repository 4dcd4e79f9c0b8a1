#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace morvathen::update {

// A launcher version: dot-separated unsigned decimals, compared from the left, missing parts
// counting as 0 ("1.2" is "1.2.0").
struct ReleaseVersion {
    std::vector<std::uint32_t> parts;
};

// One or more decimals of at most 9 digits separated by single dots; nothing else.
std::optional<ReleaseVersion> parse_release_version(std::string_view text);

// True when `candidate` is a later version than `running`.
bool is_newer(const ReleaseVersion& candidate, const ReleaseVersion& running);

}  // namespace morvathen::update
