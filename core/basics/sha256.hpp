#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen {

// A streamed SHA-256 digest.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;

    void update(std::span<const std::byte> bytes);
    void update(std::string_view bytes);
    // Adds a whole file's bytes; fails with the file error.
    // Large blocks keep the digest, not the reads, the bottleneck (measured in bench/).
    static constexpr std::size_t k_file_block = std::size_t{1} << 20;
    Result<> update_from_file(const std::filesystem::path& path, std::size_t block_size = k_file_block);
    // The digest of everything given so far; the object starts again afterwards.
    std::array<std::uint8_t, 32> finish();
    std::string finish_hex();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

std::string to_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view bytes);
// Reads the file in blocks (a chosen size only for measuring); fails with the file error.
Result<std::string> sha256_file_hex(const std::filesystem::path& path,
                                    std::size_t block_size = Sha256::k_file_block);
// Compares two hexadecimal digests ignoring letter case.
bool same_digest(std::string_view a, std::string_view b);

}  // namespace morvathen
