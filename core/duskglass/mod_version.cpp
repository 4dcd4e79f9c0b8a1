#include "core/duskglass/mod_version.hpp"

#include <limits>

#include "core/duskglass/settings_text.hpp"

namespace morvathen::duskglass {

namespace {

std::optional<std::uint32_t> parse_part(std::string_view text) {
    text = trim_white(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<ModVersion> parse_mod_version(std::string_view text) {
    text = trim_white(text);
    ModVersion version;
    std::size_t count = 0;
    while (true) {
        const auto dot = text.find('.');
        if (count == version.parts.size()) {
            return std::nullopt;
        }
        const auto part = parse_part(text.substr(0, dot));
        if (!part) {
            return std::nullopt;
        }
        version.parts[count++] = *part;
        if (dot == std::string_view::npos) {
            break;
        }
        text.remove_prefix(dot + 1);
    }
    if (count < 2) {
        return std::nullopt;
    }
    return version;
}

std::string mod_version_text(const ModVersion& version) {
    const auto& p = version.parts;
    std::string text =
        std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]);
    if (p[3] != 0) {
        text += "." + std::to_string(p[3]);
    }
    return text;
}

}  // namespace morvathen::duskglass
