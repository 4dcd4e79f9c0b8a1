#include "core/utf8.hpp"

#include <cstdint>

namespace morvathen {

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

bool is_continuation(std::uint8_t byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The length of the well-formed sequence that starts at `at`, or, when there is none, the
// length of the maximal prefix of one (at least 1) as a negative number.
int sequence_length(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    if (lead < 0x80U) {
        return 1;
    }
    int length = 0;
    std::uint8_t low = 0x80U;
    std::uint8_t high = 0xBFU;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        if (lead == 0xE0U) {
            low = 0xA0U;
        } else if (lead == 0xEDU) {
            high = 0x9FU;  // no surrogates
        }
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        if (lead == 0xF0U) {
            low = 0x90U;
        } else if (lead == 0xF4U) {
            high = 0x8FU;
        }
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        const std::size_t index = at + static_cast<std::size_t>(i);
        if (index >= bytes.size()) {
            return -i;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[index]);
        const bool in_range = i == 1 ? (byte >= low && byte <= high) : is_continuation(byte);
        if (!in_range) {
            return -i;
        }
    }
    return length;
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const int length = sequence_length(bytes, at);
        if (length > 0) {
            out.append(bytes.substr(at, static_cast<std::size_t>(length)));
            at += static_cast<std::size_t>(length);
        } else {
            out.append(k_replacement);
            at += static_cast<std::size_t>(-length);
        }
    }
    return out;
}

}  // namespace morvathen
