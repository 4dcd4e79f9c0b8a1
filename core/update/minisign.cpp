#include "core/update/minisign.hpp"
#include "core/basics/text.hpp"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace morvathen::update {

namespace {

constexpr std::string_view k_untrusted_prefix = "untrusted comment: ";
constexpr std::string_view k_trusted_prefix = "trusted comment: ";
constexpr std::string_view k_key_algorithm = "Ed";
constexpr std::string_view k_legacy_algorithm = "Ed";
constexpr std::string_view k_prehashed_algorithm = "ED";

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Lines without their ends, a carriage return ending the last line included.
std::vector<std::string_view> text_lines(std::string_view text) {
    auto found = lines(text);
    if (!found.empty() && found.back().ends_with('\r')) {
        found.back().remove_suffix(1);
    }
    return found;
}

template <std::size_t N>
void copy_bytes(std::string_view from, std::array<std::uint8_t, N>& to) {
    std::memcpy(to.data(), from.data(), N);
}

const unsigned char* as_bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
    if (!sodium_ready()) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

Result<MinisignKey> parse_minisign_key(std::string_view key_file) {
    const auto failure = [] { return fail_message("the update key is not a minisign public key"); };
    const auto lines = text_lines(key_file);
    if (lines.size() != 2 || !lines[0].starts_with(k_untrusted_prefix)) {
        return failure();
    }
    const auto bytes = decode_base64(lines[1]);
    if (!bytes || bytes->size() != 42 || !bytes->starts_with(k_key_algorithm)) {
        return failure();
    }
    MinisignKey key;
    copy_bytes(std::string_view(*bytes).substr(2, 8), key.id);
    copy_bytes(std::string_view(*bytes).substr(10), key.key);
    return key;
}

Result<MinisignKey> parse_minisign_key_base64(std::string_view base64) {
    if (base64.empty()) {
        return fail_message("this launcher has no key to verify updates with");
    }
    const auto text = decode_base64(base64);
    if (!text) {
        return fail_message("the update key is not a minisign public key");
    }
    return parse_minisign_key(*text);
}

Result<MinisignSignature> parse_minisign_signature(std::string_view signature_file) {
    const auto failure = [] { return fail_message("the signature is not a minisign signature"); };
    const auto lines = text_lines(signature_file);
    if (lines.size() != 4 || !lines[0].starts_with(k_untrusted_prefix) ||
        !lines[2].starts_with(k_trusted_prefix)) {
        return failure();
    }
    const auto signature = decode_base64(lines[1]);
    const auto global = decode_base64(lines[3]);
    if (!signature || signature->size() != 74 || !global || global->size() != 64) {
        return failure();
    }
    const std::string_view algorithm = std::string_view(*signature).substr(0, 2);
    if (algorithm != k_legacy_algorithm && algorithm != k_prehashed_algorithm) {
        return fail_message("the signature's algorithm is not Ed25519");
    }
    MinisignSignature parsed;
    parsed.prehashed = algorithm == k_prehashed_algorithm;
    copy_bytes(std::string_view(*signature).substr(2, 8), parsed.key_id);
    copy_bytes(std::string_view(*signature).substr(10), parsed.signature);
    parsed.trusted_comment = lines[2].substr(k_trusted_prefix.size());
    copy_bytes(*global, parsed.global_signature);
    return parsed;
}

Result<> verify_minisign(const MinisignKey& key, const MinisignSignature& signature,
                         std::string_view content) {
    if (!sodium_ready()) {
        return fail_message("the signature library cannot start");
    }
    if (signature.key_id != key.id) {
        return fail_message("the package was signed with another key");
    }
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    std::string_view signed_bytes = content;
    if (signature.prehashed) {
        crypto_generichash(digest.data(), digest.size(), as_bytes(content), content.size(), nullptr,
                           0);
        signed_bytes = {reinterpret_cast<const char*>(digest.data()), digest.size()};
    }
    if (crypto_sign_verify_detached(signature.signature.data(), as_bytes(signed_bytes),
                                    signed_bytes.size(), key.key.data()) != 0) {
        return fail_message("the package's signature does not verify");
    }
    return verify_trusted_comment(key, signature);
}

Result<> verify_trusted_comment(const MinisignKey& key, const MinisignSignature& signature) {
    if (!sodium_ready()) {
        return fail_message("the signature library cannot start");
    }
    if (signature.key_id != key.id) {
        return fail_message("the package was signed with another key");
    }
    std::string global(signature.signature.begin(), signature.signature.end());
    global += signature.trusted_comment;
    if (crypto_sign_verify_detached(signature.global_signature.data(), as_bytes(global),
                                    global.size(), key.key.data()) != 0) {
        return fail_message("the signature's trusted comment does not verify");
    }
    return {};
}

struct MinisignStream::State {
    MinisignKey key;
    MinisignSignature signature;
    crypto_generichash_state digest{};
};

MinisignStream::MinisignStream(std::unique_ptr<State> state) : m_state(std::move(state)) {}
MinisignStream::MinisignStream(MinisignStream&&) noexcept = default;
MinisignStream& MinisignStream::operator=(MinisignStream&&) noexcept = default;
MinisignStream::~MinisignStream() = default;

Result<MinisignStream> MinisignStream::start(const MinisignKey& key,
                                             const MinisignSignature& signature) {
    if (!sodium_ready()) {
        return fail_message("the signature library cannot start");
    }
    if (!signature.prehashed) {
        return fail_message(
            "the package's signature is of minisign's legacy form, which signs "
            "the whole file at once: sign it prehashed");
    }
    auto state = std::make_unique<State>();
    state->key = key;
    state->signature = signature;
    crypto_generichash_init(&state->digest, nullptr, 0, crypto_generichash_BYTES_MAX);
    return MinisignStream(std::move(state));
}

void MinisignStream::add(std::string_view piece) {
    crypto_generichash_update(&m_state->digest, as_bytes(piece), piece.size());
}

Result<> MinisignStream::finish() {
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash_final(&m_state->digest, digest.data(), digest.size());
    const State& state = *m_state;
    if (state.signature.key_id != state.key.id) {
        return fail_message("the package was signed with another key");
    }
    if (crypto_sign_verify_detached(state.signature.signature.data(), digest.data(), digest.size(),
                                    state.key.key.data()) != 0) {
        return fail_message("the package's signature does not verify");
    }
    return verify_trusted_comment(state.key, state.signature);
}

}  // namespace morvathen::update
