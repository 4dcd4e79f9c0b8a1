#include "app/account/token_check.hpp"

#include "app/account/account_request.hpp"
#include "app/account/token.hpp"
#include "app/app.hpp"

namespace morvathen {

namespace {

void end_signed_in_state(App& app) {
    const Prefs prefs = app.state().prefs();
    // Already signed out: nothing to write at every refresh.
    if (prefs.signed_in_as || prefs.security) {
        (void)save_signed_out(app);
    }
}

void take_answer(App& app, const Answer& answer) {
    const Prefs prefs = app.state().prefs();
    const std::string name = answer.username.value_or("");
    const bool name_changed = !name.empty() && prefs.signed_in_as != name;
    if (answer.security == prefs.security && !name_changed) {
        return;
    }
    (void)app.state().update_prefs([&](Prefs& record) -> Result<> {
        record.security = answer.security;
        if (!name.empty()) {
            record.signed_in_as = name;
        }
        return {};
    });
}

}  // namespace

void check_token(App& app) {
    const auto token = read_token(app);
    if (!token) {
        end_signed_in_state(app);
        return;
    }
    auto answer = account_request(app.site(), k_me_path, Json{{"token", *token}});
    if (answer) {
        take_answer(app, *answer);
    } else if (has_code(answer.error(), "signedOut")) {
        delete_token(app);
        end_signed_in_state(app);
    }
}

}  // namespace morvathen
