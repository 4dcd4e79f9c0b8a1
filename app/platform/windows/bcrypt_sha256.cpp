#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include <cstdlib>
#include <limits>

#include "core/basics/sha256.hpp"

namespace morvathen {

// Debian has no Windows build of OpenSSL: the digest of core/basics/sha256.hpp comes from the
// system's CNG here. A reusable hash object starts again after each finish.
struct Sha256::State {
    BCRYPT_HASH_HANDLE hash = nullptr;

    State() {
        // The provider handle is cached by the system; opening it per digest is cheap.
        BCRYPT_ALG_HANDLE algorithm = nullptr;
        if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                        BCRYPT_HASH_REUSABLE_FLAG) < 0 ||
            BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, BCRYPT_HASH_REUSABLE_FLAG) <
                0) {
            // Only a broken system lacks SHA-256; a wrong digest would pass for a right one.
            std::abort();
        }
        BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    ~State() { BCryptDestroyHash(hash); }
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {}
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::update(std::span<const std::byte> bytes) {
    constexpr std::size_t k_largest = std::numeric_limits<ULONG>::max();
    while (!bytes.empty()) {
        const std::size_t count = std::min(bytes.size(), k_largest);
        // CNG takes a non-const pointer but only reads.
        BCryptHashData(m_state->hash,
                       reinterpret_cast<PUCHAR>(const_cast<std::byte*>(bytes.data())),
                       static_cast<ULONG>(count), 0);
        bytes = bytes.subspan(count);
    }
}

std::array<std::uint8_t, 32> Sha256::finish() {
    std::array<std::uint8_t, 32> digest{};
    BCryptFinishHash(m_state->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return digest;
}

}  // namespace morvathen
