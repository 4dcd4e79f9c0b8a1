#include "core/update/release_version.hpp"

#include <algorithm>

namespace morvathen::update {

namespace {

constexpr std::size_t k_max_digits = 9;

}  // namespace

std::optional<ReleaseVersion> parse_release_version(std::string_view text) {
    ReleaseVersion version;
    while (true) {
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        if (part.empty() || part.size() > k_max_digits ||
            !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        std::uint32_t number = 0;
        for (const char c : part) {
            number = number * 10 + static_cast<std::uint32_t>(c - '0');
        }
        version.parts.push_back(number);
        if (dot == std::string_view::npos) {
            return version;
        }
        text.remove_prefix(dot + 1);
    }
}

bool is_newer(const ReleaseVersion& candidate, const ReleaseVersion& running) {
    const std::size_t count = std::max(candidate.parts.size(), running.parts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t a = i < candidate.parts.size() ? candidate.parts[i] : 0;
        const std::uint32_t b = i < running.parts.size() ? running.parts[i] : 0;
        if (a != b) {
            return a > b;
        }
    }
    return false;
}

}  // namespace morvathen::update
