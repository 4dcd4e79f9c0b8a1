#include <libsecret/secret.h>

#include "app/platform/credential_store.hpp"

namespace morvathen::platform {

namespace {

// Matched by its attributes alone, so that secret-tool and other keyring tools find the entry
// under the same service and user names.
const SecretSchema* token_schema() {
    static const SecretSchema schema = {"org.freedesktop.Secret.Generic",
                                        SECRET_SCHEMA_DONT_MATCH_NAME,
                                        {
                                            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

const std::string user(k_credential_user);

// Clears a copy of the token before its memory goes back to the allocator.
void wipe(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = 0;
    }
    text.clear();
}

class SecretServiceStore final : public CredentialStore {
public:
    explicit SecretServiceStore(std::string service_name) : service(std::move(service_name)) {}

    Result<> write(std::string_view token) override {
        if (!token_fits_store(token)) {
            return credential_failure();
        }
        std::string secret(token);
        GError* error = nullptr;
        const std::string label(k_credential_label);
        const gboolean stored = secret_password_store_sync(
            token_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
            &error, "service", service.c_str(), "user", user.c_str(), nullptr);
        wipe(secret);
        g_clear_error(&error);
        if (!stored) {
            return credential_failure();
        }
        return {};
    }

    std::optional<std::string> read() override {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(token_schema(), nullptr, &error, "service",
                                                    service.c_str(), "user", user.c_str(), nullptr);
        g_clear_error(&error);
        if (!secret) {
            return std::nullopt;
        }
        std::string token(secret);
        secret_password_free(secret);
        return token;
    }

    void remove() override {
        GError* error = nullptr;
        secret_password_clear_sync(token_schema(), nullptr, &error, "service", service.c_str(),
                                   "user", user.c_str(), nullptr);
        g_clear_error(&error);
    }

private:
    std::string service;
};

}  // namespace

std::unique_ptr<CredentialStore> make_credential_store() {
    return std::make_unique<SecretServiceStore>(std::string(k_credential_service));
}

std::unique_ptr<CredentialStore> make_named_credential_store(std::string service) {
    return std::make_unique<SecretServiceStore>(std::move(service));
}

}  // namespace morvathen::platform
