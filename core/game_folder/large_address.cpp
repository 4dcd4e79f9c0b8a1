#include "core/game_folder/large_address.hpp"

#include <algorithm>

#include "core/basics/file_bytes.hpp"
#include "core/game_folder/game_layout.hpp"

namespace morvathen {

namespace {

constexpr std::uint16_t k_machine_i386 = 0x014C;
constexpr std::uint16_t k_large_address_aware = 0x0020;

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

Result<std::string> read_head(const std::filesystem::path& program) {
    return read_file_head(program, k_large_address_head_size);
}

std::span<const std::uint8_t> as_bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Result<std::optional<LargeAddressPatch>> large_address_patch(std::span<const std::uint8_t> head) {
    head = head.first(std::min(head.size(), k_large_address_head_size));
    const auto not_32_bit = [] { return fail_message(std::string(k_not_32_bit_program)); };
    if (head.size() < 64 || head[0] != 'M' || head[1] != 'Z') {
        return not_32_bit();
    }
    const std::uint64_t header = read_u32(head, 60);
    if (header + 24 > head.size()) {
        return not_32_bit();
    }
    const auto at = static_cast<std::size_t>(header);
    if (head[at] != 'P' || head[at + 1] != 'E' || head[at + 2] != 0 || head[at + 3] != 0 ||
        read_u16(head, at + 4) != k_machine_i386) {
        return not_32_bit();
    }
    const std::uint16_t characteristics = read_u16(head, at + 22);
    if ((characteristics & k_large_address_aware) != 0) {
        return std::nullopt;
    }
    const auto flagged = static_cast<std::uint16_t>(characteristics | k_large_address_aware);
    return LargeAddressPatch{
        .offset = header + 22,
        .bytes = {static_cast<std::uint8_t>(flagged & 0xFF),
                  static_cast<std::uint8_t>(flagged >> 8)},
    };
}

Result<LargeAddressOutcome> make_large_address_aware(const std::filesystem::path& program,
                                                     const WriteInPlace& write_in_place) {
    TRY(const auto head, read_head(program));
    TRY(const auto patch, large_address_patch(as_bytes(head)));
    if (!patch) {
        return LargeAddressOutcome::already_set;
    }
    TRY_VOID(write_in_place(program, patch->offset, patch->bytes));
    return LargeAddressOutcome::made;
}

std::optional<bool> large_address_aware(const std::filesystem::path& program) {
    const auto head = read_head(program);
    if (!head) {
        return std::nullopt;
    }
    const auto patch = large_address_patch(as_bytes(*head));
    if (!patch) {
        return std::nullopt;
    }
    return !patch->has_value();
}

std::optional<std::string> large_address_log_line(const Result<LargeAddressOutcome>& outcome) {
    if (!outcome) {
        return std::string(k_game_program_name) +
               " not made large address aware: " + outcome.error().chain_text();
    }
    if (*outcome == LargeAddressOutcome::made) {
        return std::string(k_game_program_name) + " made large address aware (4 GB)";
    }
    return std::nullopt;
}

}  // namespace morvathen
