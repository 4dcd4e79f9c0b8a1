#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace morvathen::fuzz {

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at NUL bytes into up to `count` parts, for parsers that take several texts.
inline std::vector<std::string_view> parts_of(std::string_view text, std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const auto end = text.find('\0');
        if (end == std::string_view::npos) {
            break;
        }
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    parts.resize(count);
    return parts;
}

}  // namespace morvathen::fuzz
