#include "core/duskglass/product_version.hpp"

#include <cstdint>

namespace morvathen::duskglass {

namespace {

constexpr std::string_view k_signature = "\xBD\x04\xEF\xFE";

std::uint32_t little_endian_word(std::string_view bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return word;
}

}  // namespace

std::optional<ModVersion> library_product_version(std::string_view bytes) {
    const auto start = bytes.find(k_signature);
    if (start == std::string_view::npos || bytes.size() - start < 24) {
        return std::nullopt;
    }
    const std::uint32_t high = little_endian_word(bytes, start + 16);
    const std::uint32_t low = little_endian_word(bytes, start + 20);
    const ModVersion version{{high >> 16, high & 0xFFFFu, low >> 16, low & 0xFFFFu}};
    if (version == ModVersion{}) {
        return std::nullopt;
    }
    return version;
}

}  // namespace morvathen::duskglass
