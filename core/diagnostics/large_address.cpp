#include "core/diagnostics/large_address.hpp"

#include <array>
#include <cstdint>
#include <fstream>

namespace morvathen {

namespace {

constexpr std::streamoff k_pe_offset_field = 0x3C;
constexpr std::uint16_t k_machine_i386 = 0x014C;
constexpr std::uint16_t k_large_address_aware = 0x0020;
// After the "PE\0\0" signature: Machine (2), NumberOfSections (2), TimeDateStamp (4),
// PointerToSymbolTable (4), NumberOfSymbols (4), SizeOfOptionalHeader (2), Characteristics (2).
constexpr std::size_t k_header_size = 4 + 20;
constexpr std::size_t k_machine_at = 4;
constexpr std::size_t k_characteristics_at = 4 + 18;

template <std::size_t N>
bool read_at(std::ifstream& file, std::streamoff offset, std::array<unsigned char, N>& out) {
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(N));
    return static_cast<std::size_t>(file.gcount()) == N;
}

std::uint32_t little_endian(const unsigned char* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i > 0; --i) {
        value = (value << 8U) | bytes[i - 1];
    }
    return value;
}

}  // namespace

std::optional<bool> large_address_aware(const std::filesystem::path& program) {
    std::ifstream file(program, std::ios::binary);
    std::array<unsigned char, 2> magic{};
    if (!file || !read_at(file, 0, magic) || magic[0] != 'M' || magic[1] != 'Z') {
        return std::nullopt;
    }
    std::array<unsigned char, 4> offset_field{};
    if (!read_at(file, k_pe_offset_field, offset_field)) {
        return std::nullopt;
    }
    const auto pe_offset = static_cast<std::streamoff>(little_endian(offset_field.data(), 4));
    std::array<unsigned char, k_header_size> header{};
    if (!read_at(file, pe_offset, header) || header[0] != 'P' || header[1] != 'E' ||
        header[2] != 0 || header[3] != 0) {
        return std::nullopt;
    }
    if (little_endian(header.data() + k_machine_at, 2) != k_machine_i386) {
        return std::nullopt;
    }
    return (little_endian(header.data() + k_characteristics_at, 2) & k_large_address_aware) != 0;
}

}  // namespace morvathen
