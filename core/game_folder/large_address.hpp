#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/basics/error.hpp"

namespace morvathen {

inline constexpr std::size_t k_large_address_head_size = 4096;
inline constexpr std::string_view k_not_32_bit_program = "not a 32-bit Windows program";

// The two bytes that mark a 32-bit Windows program as able to use 4 GB of address space.
struct LargeAddressPatch {
    std::uint64_t offset = 0;
    std::array<std::uint8_t, 2> bytes{};

    bool operator==(const LargeAddressPatch&) const = default;
};

// Examines the start of a program: the patch to write, nothing when the flag is already set, or
// the failure "not a 32-bit Windows program".
Result<std::optional<LargeAddressPatch>> large_address_patch(std::span<const std::uint8_t> head);

enum class LargeAddressOutcome { already_set, made };

// Writes bytes over a file's content at an offset and flushes them to disk.
using WriteInPlace = std::function<Result<>(const std::filesystem::path&, std::uint64_t offset,
                                            std::span<const std::uint8_t> bytes)>;

// Reads at most the first 4096 bytes of the program and sets its large-address flag in place.
Result<LargeAddressOutcome> make_large_address_aware(const std::filesystem::path& program,
                                                     const WriteInPlace& write_in_place);

// Whether a 32-bit Windows program carries the flag in its first 4096 bytes; none when the file
// cannot be read or is no such program.
std::optional<bool> large_address_aware(const std::filesystem::path& program);

// The launcher log line for an outcome; nothing when the flag was already set.
std::optional<std::string> large_address_log_line(const Result<LargeAddressOutcome>& outcome);

}  // namespace morvathen
