#include "core/basics/unicode_space.hpp"

#include <cstddef>
#include <optional>

namespace morvathen {

namespace {

struct Decoded {
    char32_t code_point;
    std::size_t length;
};

// The character that starts the bytes, when they start with a well-formed sequence.
std::optional<Decoded> decode_first(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return Decoded{lead, 1};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    return Decoded{value, length};
}

// The character that ends the bytes: back over continuation bytes to its lead byte.
std::optional<Decoded> decode_last(std::string_view bytes) {
    std::size_t start = bytes.size();
    for (std::size_t steps = 0; start > 0 && steps < 4; ++steps) {
        --start;
        if ((static_cast<unsigned char>(bytes[start]) & 0xC0) != 0x80) {
            const auto decoded = decode_first(bytes.substr(start));
            if (decoded && decoded->length == bytes.size() - start) {
                return decoded;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view text) {
    while (const auto first = decode_first(text)) {
        if (!is_unicode_space(first->code_point)) {
            break;
        }
        text.remove_prefix(first->length);
    }
    while (const auto last = decode_last(text)) {
        if (!is_unicode_space(last->code_point)) {
            break;
        }
        text.remove_suffix(last->length);
    }
    return text;
}

}  // namespace morvathen
