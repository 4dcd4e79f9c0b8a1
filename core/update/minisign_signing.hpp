#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"
#include "core/update/minisign.hpp"

namespace morvathen::update {

// A minisign secret key, decrypted: its id and the Ed25519 secret key (seed, then public key).
struct MinisignSecretKey {
    MinisignKeyId id{};
    std::array<std::uint8_t, 64> secret{};

    MinisignKey public_key() const;
};

// The two-line secret key file that `minisign -G` writes. An encrypted key needs its password;
// a key made with `minisign -G -W` has none. Fails, without repeating any of the key, when the
// file is no minisign secret key, when the password is missing or wrong.
Result<MinisignSecretKey> parse_minisign_secret_key(std::string_view key_file,
                                                    const std::optional<std::string>& password);

// The four-line signature file of `content`, prehashed as `minisign -S` signs by default.
// Ed25519 signs deterministically, so equal content and comment give equal bytes.
std::string minisign_sign(const MinisignSecretKey& key, std::string_view content,
                          std::string_view trusted_comment);

}  // namespace morvathen::update
