#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"
#include "core/basics/utf16.hpp"

namespace morvathen::platform {

inline constexpr std::string_view k_credential_service = "Morvathen Launcher";
inline constexpr std::string_view k_credential_user = "device";
inline constexpr std::string_view k_credential_label = "Morvathen Launcher sign-in token";
// Windows keeps at most 2560 bytes of secret; every platform keeps the same limit.
inline constexpr std::size_t k_max_token_units = 1280;
// The one failure of the store; it reaches the page as "other|credential manager".
inline constexpr std::string_view k_credential_failure = "credential manager";

// The one entry of the operating system's credential store that holds the sign-in token.
// Implementations never write the token to a file or a log line.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // Replaces the stored token; any refusal fails with the message "credential manager".
    virtual Result<> write(std::string_view token) = 0;
    // The stored token; every failure, a missing entry included, reads as nothing.
    virtual std::optional<std::string> read() = 0;
    // Deletes the entry; failures are ignored.
    virtual void remove() = 0;
};

// Valid UTF-8 of at most 1280 UTF-16 code units.
inline bool token_fits_store(std::string_view token) {
    const auto units = utf16_length(token);
    return units && *units <= k_max_token_units;
}

inline std::unexpected<Error> credential_failure() {
    return fail_message(std::string(k_credential_failure));
}

// The store of this system (Secret Service on Linux, Credential Manager on Windows).
std::unique_ptr<CredentialStore> make_credential_store();
// The same store under another service name, so that a demo keeps its token apart.
std::unique_ptr<CredentialStore> make_named_credential_store(std::string service);

}  // namespace morvathen::platform
