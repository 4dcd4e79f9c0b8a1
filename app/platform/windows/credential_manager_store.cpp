#include <windows.h>
// wincred.h needs the types of windows.h first.
#include <wincred.h>

#include <vector>

#include "app/platform/credential_store.hpp"
#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace {

// The user name, a full stop, then the service name.
std::wstring target_name() {
    return windows::wide(std::string(k_credential_user) + "." + std::string(k_credential_service));
}

void wipe(void* bytes, std::size_t size) {
    SecureZeroMemory(bytes, size);
}

class CredentialManagerStore final : public CredentialStore {
public:
    Result<> write(std::string_view token) override {
        if (!token_fits_store(token)) {
            return credential_failure();
        }
        std::wstring secret = windows::wide(token);
        std::wstring target = target_name();
        std::wstring user = windows::wide(k_credential_user);
        std::wstring comment = windows::wide(k_credential_label);
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = target.data();
        credential.Comment = comment.data();
        credential.CredentialBlobSize = static_cast<DWORD>(secret.size() * sizeof(wchar_t));
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(secret.data());
        credential.Persist = CRED_PERSIST_ENTERPRISE;
        credential.UserName = user.data();
        const BOOL written = CredWriteW(&credential, 0);
        wipe(secret.data(), secret.size() * sizeof(wchar_t));
        if (!written) {
            return credential_failure();
        }
        return {};
    }

    std::optional<std::string> read() override {
        PCREDENTIALW credential = nullptr;
        const std::wstring target = target_name();
        if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
            return std::nullopt;
        }
        std::optional<std::string> token;
        if (credential->CredentialBlobSize % sizeof(wchar_t) == 0) {
            std::wstring secret(reinterpret_cast<const wchar_t*>(credential->CredentialBlob),
                                credential->CredentialBlobSize / sizeof(wchar_t));
            token = windows::narrow(secret);
            wipe(secret.data(), secret.size() * sizeof(wchar_t));
        }
        wipe(credential->CredentialBlob, credential->CredentialBlobSize);
        CredFree(credential);
        return token;
    }

    void remove() override {
        const std::wstring target = target_name();
        CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0);
    }
};

}  // namespace

std::unique_ptr<CredentialStore> make_credential_store() {
    return std::make_unique<CredentialManagerStore>();
}

}  // namespace morvathen::platform
