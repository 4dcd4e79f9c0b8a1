#include "app/account/account_details.hpp"
#include "app/account/sign_in.hpp"
#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/snapshot.hpp"

namespace morvathen {

namespace {

Result<Json> account_login(App& app, const Args& args) {
    const SignInForm form{.username = args.text("username"),
                          .password = args.text("password"),
                          .code = args.text_or_null("code")};
    if (auto signed_in = sign_in(app, form); !signed_in) {
        return std::unexpected(std::move(signed_in.error()));
    }
    return snapshot_reply(app);
}

Result<Json> account_logout(App& app, const Args&) {
    if (auto signed_out = sign_out(app); !signed_out) {
        return std::unexpected(std::move(signed_out.error()));
    }
    return snapshot_reply(app);
}

Result<Json> details(App& app, const Args& args) {
    return account_details(app, args.text("locale"));
}

}  // namespace

void add_account_commands(CommandTable& table) {
    table.add({"account_login",
               {{"username", ArgType::text},
                {"password", ArgType::text},
                {"code", ArgType::text_or_null}},
               Runs::task,
               ErrorForm::full,
               account_login});
    table.add({"account_logout", {}, Runs::task, ErrorForm::full, account_logout});
    table.add(
        {"account_details", {{"locale", ArgType::text}}, Runs::task, ErrorForm::full, details});
}

}  // namespace morvathen
