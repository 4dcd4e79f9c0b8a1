#include "app/account/sign_in.hpp"

#include "app/account/account_request.hpp"
#include "app/account/token.hpp"
#include "app/app.hpp"
#include "app/platform/device_name.hpp"
#include "core/basics/unicode_space.hpp"

namespace morvathen {

namespace {

Json login_body(const SignInForm& form, std::string_view name) {
    Json code = nullptr;
    if (form.code && !trim_unicode_space(*form.code).empty()) {
        code = *form.code;
    }
    return Json{{"username", name},
                {"password", form.password},
                {"code", std::move(code)},
                {"device", platform::device_name()}};
}

}  // namespace

Result<> sign_in(App& app, const SignInForm& form) {
    const std::string typed_name(trim_unicode_space(form.username));
    TRY(Answer answer, account_request(app.site(), k_login_path, login_body(form, typed_name)));
    if (!answer.token) {
        return fail_coded("other", "no token");
    }
    TRY_VOID(store_token(app, *answer.token));

    const std::string name = answer.username.value_or(typed_name);
    TRY_VOID(app.state().update_prefs([&](Prefs& prefs) -> Result<> {
        prefs.account_name = name;
        prefs.signed_in_as = name;
        prefs.security = answer.security;
        return {};
    }));
    app.log().write("signed in");
    return {};
}

Result<> sign_out(App& app) {
    if (const auto token = read_token(app)) {
        (void)account_request(app.site(), k_logout_path, Json{{"token", *token}});
    }
    delete_token(app);
    TRY_VOID(save_signed_out(app));
    app.log().write("signed out");
    return {};
}

}  // namespace morvathen
