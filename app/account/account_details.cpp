#include "app/account/account_details.hpp"

#include "app/account/account_request.hpp"
#include "app/account/token.hpp"
#include "app/app.hpp"

namespace morvathen {

namespace {

constexpr long k_unauthorized = 401;

Result<Json> fetch_details(App& app, std::string_view locale) {
    const auto token = read_token(app);
    if (!token) {
        return fail_coded("signedOut");
    }
    TRY(const SiteReply reply,
        post_to_account_endpoint(app.site(), k_me_path,
                                 Json{{"token", *token}, {"locale", details_locale(locale)}}));
    if (reply.status == k_unauthorized) {
        delete_token(app);
        return fail_coded("signedOut");
    }
    auto details = parse_json(reply.body);
    if (!details) {
        return fail(unreadable_answer(app.site()));
    }
    return without_duplicate_marks(std::move(*details));
}

}  // namespace

std::string_view details_locale(std::string_view requested) {
    const bool plain = requested.size() == 2 && requested[0] >= 'a' && requested[0] <= 'z' &&
                       requested[1] >= 'a' && requested[1] <= 'z';
    return plain ? requested : "en";
}

Result<Json> account_details(App& app, std::string_view locale) {
    if (!app.state().prefs().signed_in_as) {
        return Json(nullptr);
    }
    auto details = fetch_details(app, locale);
    if (!details && has_code(details.error(), "signedOut")) {
        TRY_VOID(save_signed_out(app));
        return Json(nullptr);
    }
    return details;
}

}  // namespace morvathen
