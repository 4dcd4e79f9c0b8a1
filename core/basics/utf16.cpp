#include "core/basics/utf16.hpp"

#include <cstdint>

namespace morvathen {

namespace {

constexpr char32_t k_invalid = 0xFFFFFFFF;

// Decodes one code point at `at` and advances past it; rejects overlong forms, surrogates and
// values beyond U+10FFFF.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return k_invalid;
    }
    if (text.size() - at < length) {
        return k_invalid;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[at + i]);
        if ((byte & 0xC0) != 0x80) {
            return k_invalid;
        }
        value = (value << 6) | (byte & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return k_invalid;
    }
    at += length;
    return value;
}

template <typename Visit>
bool for_each_code_point(std::string_view text, Visit&& visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t value = next_code_point(text, at);
        if (value == k_invalid) {
            return false;
        }
        visit(value);
    }
    return true;
}

}  // namespace

std::optional<std::size_t> utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    if (!for_each_code_point(utf8, [&](char32_t value) { units += value > 0xFFFF ? 2 : 1; })) {
        return std::nullopt;
    }
    return units;
}

std::optional<std::u16string> utf8_to_utf16(std::string_view utf8) {
    std::u16string out;
    const bool valid = for_each_code_point(utf8, [&](char32_t value) {
        if (value > 0xFFFF) {
            value -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(value));
        }
    });
    if (!valid) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::u32string> utf8_to_utf32(std::string_view utf8) {
    std::u32string out;
    if (!for_each_code_point(utf8, [&](char32_t value) { out.push_back(value); })) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> utf16_to_utf8(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t value = utf16[i];
        if (value >= 0xDC00 && value <= 0xDFFF) {
            return std::nullopt;
        }
        if (value >= 0xD800 && value <= 0xDBFF) {
            if (i + 1 == utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            value = 0x10000 + ((value - 0xD800) << 10) + (utf16[i + 1] - 0xDC00u);
            ++i;
        }
        if (value < 0x80) {
            out.push_back(static_cast<char>(value));
        } else if (value < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (value >> 6)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (value >> 12)));
            out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (value >> 18)));
            out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return out;
}

}  // namespace morvathen
