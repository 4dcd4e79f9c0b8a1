#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::update {

using MinisignKeyId = std::array<std::uint8_t, 8>;

// A minisign public key: its id and its Ed25519 key.
struct MinisignKey {
    MinisignKeyId id{};
    std::array<std::uint8_t, 32> key{};
};

// A minisign signature file: the signature of the file (of its BLAKE2b-512 digest when
// prehashed), the trusted comment and the global signature over both.
struct MinisignSignature {
    bool prehashed = false;
    MinisignKeyId key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

// Standard Base64 with padding; nothing on any other character, a missing pad or a cut end.
std::optional<std::string> decode_base64(std::string_view text);

// The two-line public key file: an untrusted comment, then the Base64 of "Ed", id and key.
Result<MinisignKey> parse_minisign_key(std::string_view key_file);
// The key file given as Base64 of its text, as the launcher's build carries it.
Result<MinisignKey> parse_minisign_key_base64(std::string_view base64);

// The four-line signature file: untrusted comment, signature, trusted comment, global signature.
Result<MinisignSignature> parse_minisign_signature(std::string_view signature_file);

// Succeeds only when the signature names this key, signs `content` and its global signature
// covers the trusted comment.
Result<> verify_minisign(const MinisignKey& key, const MinisignSignature& signature,
                         std::string_view content);

// Succeeds only when the signature names this key and its global signature covers the trusted
// comment, which can so be trusted before the file it came with has arrived.
Result<> verify_trusted_comment(const MinisignKey& key, const MinisignSignature& signature);

// Checks a prehashed signature of a file that arrives piece by piece, in constant memory.
class MinisignStream {
public:
    // Fails for the legacy form: it signs the whole file, which would have to be held at once.
    static Result<MinisignStream> start(const MinisignKey& key, const MinisignSignature& signature);

    MinisignStream(MinisignStream&&) noexcept;
    MinisignStream& operator=(MinisignStream&&) noexcept;
    ~MinisignStream();

    void add(std::string_view piece);
    // Succeeds only when the pieces added make the signed file; ends the stream.
    Result<> finish();

private:
    struct State;
    explicit MinisignStream(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

}  // namespace morvathen::update
