#include "app/account/token.hpp"

#include "app/app.hpp"

namespace morvathen {

std::optional<std::string> read_token(App& app) {
    auto* store = app.platform().credentials.get();
    if (!store) {
        return std::nullopt;
    }
    return store->read();
}

Result<> store_token(App& app, std::string_view token) {
    auto* store = app.platform().credentials.get();
    if (!store || !store->write(token)) {
        return fail_coded("other", std::string(platform::k_credential_failure));
    }
    return {};
}

void delete_token(App& app) {
    if (auto* store = app.platform().credentials.get()) {
        store->remove();
    }
}

Result<> save_signed_out(App& app) {
    return app.state().update_prefs([](Prefs& prefs) -> Result<> {
        prefs.signed_in_as.reset();
        prefs.security.reset();
        return {};
    });
}

}  // namespace morvathen
