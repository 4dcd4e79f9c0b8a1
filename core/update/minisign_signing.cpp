#include "core/update/minisign_signing.hpp"

#include <sodium.h>

#include <cstring>

#include "core/basics/base64.hpp"
#include "core/basics/text.hpp"

namespace morvathen::update {

namespace {

// The decoded key: algorithm "Ed", key derivation "Sc" (scrypt) or two zero bytes (none),
// checksum "B2", the derivation's salt and limits, then the 104 bytes of id, key and checksum
// that the derivation's stream encrypts.
constexpr std::size_t k_key_bytes = 158;
constexpr std::size_t k_salt_at = 6;
constexpr std::size_t k_ops_at = 38;
constexpr std::size_t k_mem_at = 46;
constexpr std::size_t k_sealed_at = 54;
constexpr std::size_t k_sealed_bytes = 104;

std::uint64_t little_endian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return value;
}

const unsigned char* as_bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

MinisignKey MinisignSecretKey::public_key() const {
    MinisignKey key;
    key.id = id;
    std::memcpy(key.key.data(), secret.data() + 32, 32);
    return key;
}

Result<MinisignSecretKey> parse_minisign_secret_key(std::string_view key_file,
                                                    const std::optional<std::string>& password) {
    const auto failure = [] { return fail_message("not a minisign secret key"); };
    if (sodium_init() < 0) {
        return fail_message("the signature library cannot start");
    }
    auto found = lines(key_file);
    if (!found.empty() && found.back().ends_with('\r')) {
        found.back().remove_suffix(1);
    }
    if (found.size() != 2 || !found[0].starts_with("untrusted comment: ")) {
        return failure();
    }
    auto decoded = decode_base64(trim_ascii(found[1]));
    if (!decoded || decoded->size() != k_key_bytes || !decoded->starts_with("Ed") ||
        decoded->substr(4, 2) != "B2") {
        return failure();
    }
    std::string& bytes = *decoded;
    std::string sealed = bytes.substr(k_sealed_at, k_sealed_bytes);
    const std::string_view derivation = std::string_view(bytes).substr(2, 2);
    const bool encrypted = derivation == "Sc";
    if (encrypted) {
        if (!password) {
            sodium_memzero(bytes.data(), bytes.size());
            sodium_memzero(sealed.data(), sealed.size());
            return fail_message("the secret key is encrypted: its password is needed");
        }
        std::string stream(k_sealed_bytes, '\0');
        if (crypto_pwhash_scryptsalsa208sha256(
                reinterpret_cast<unsigned char*>(stream.data()), stream.size(), password->data(),
                password->size(), as_bytes(bytes.substr(k_salt_at, 32)),
                little_endian(std::string_view(bytes).substr(k_ops_at, 8)),
                static_cast<std::size_t>(
                    little_endian(std::string_view(bytes).substr(k_mem_at, 8)))) != 0) {
            return fail_message("the secret key's password cannot be derived (out of memory?)");
        }
        for (std::size_t i = 0; i < k_sealed_bytes; ++i) {
            sealed[i] = static_cast<char>(sealed[i] ^ stream[i]);
        }
        sodium_memzero(stream.data(), stream.size());
    } else if (derivation != std::string_view("\0\0", 2)) {
        return failure();
    }
    // The secret key holds its public half: a wrong password, or a damaged file, gives a seed
    // whose public key is not the one stored. (Keys made without a password carry no checksum.)
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> derived{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> expanded{};
    crypto_sign_seed_keypair(derived.data(), expanded.data(), as_bytes(sealed.substr(8, 32)));
    const bool matches = sodium_memcmp(derived.data(), sealed.data() + 40, 32) == 0;
    sodium_memzero(expanded.data(), expanded.size());
    MinisignSecretKey key;
    if (matches) {
        std::memcpy(key.id.data(), sealed.data(), 8);
        std::memcpy(key.secret.data(), sealed.data() + 8, 64);
    }
    sodium_memzero(bytes.data(), bytes.size());
    sodium_memzero(sealed.data(), sealed.size());
    if (!matches) {
        return fail_message(encrypted ? "wrong password for the secret key"
                                      : "the secret key is damaged");
    }
    return key;
}

std::string minisign_sign(const MinisignSecretKey& key, std::string_view content,
                          std::string_view trusted_comment) {
    // A key exists only once parse_minisign_secret_key has started the library.
    [[maybe_unused]] const int started = sodium_init();
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), as_bytes(content), content.size(), nullptr, 0);
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(),
                         key.secret.data());

    std::string signature_line = "ED";
    signature_line.append(reinterpret_cast<const char*>(key.id.data()), key.id.size());
    signature_line.append(reinterpret_cast<const char*>(signature.data()), signature.size());

    std::string global_input(reinterpret_cast<const char*>(signature.data()), signature.size());
    global_input += trusted_comment;
    std::array<unsigned char, crypto_sign_BYTES> global{};
    crypto_sign_detached(global.data(), nullptr, as_bytes(global_input), global_input.size(),
                         key.secret.data());

    return "untrusted comment: signature from minisign secret key\n" +
           base64_encode(signature_line) + "\ntrusted comment: " + std::string(trusted_comment) +
           "\n" + base64_encode({reinterpret_cast<const char*>(global.data()), global.size()}) +
           "\n";
}

}  // namespace morvathen::update
