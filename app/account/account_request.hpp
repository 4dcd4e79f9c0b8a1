#pragma once

#include <string>
#include <string_view>

#include "app/site/site_config.hpp"
#include "core/account/answer.hpp"
#include "core/basics/error.hpp"
#include "core/basics/json.hpp"

namespace morvathen {

inline constexpr std::string_view k_login_path = "/api/launcher/login";
inline constexpr std::string_view k_logout_path = "/api/launcher/logout";
inline constexpr std::string_view k_me_path = "/api/launcher/me";
inline constexpr std::string_view k_ticket_path = "/api/launcher/ticket";

// What came back from an account endpoint, before its body is read.
struct SiteReply {
    long status = 0;
    std::string body;
};

// POSTs `body` as JSON to one of the site's account endpoints. No response at all fails with
// "offline"; a body that cannot be read whole fails with "other" and the site's host name.
Result<SiteReply> post_to_account_endpoint(const SiteConfig& site, std::string_view path,
                                           const Json& body);

// The same, read as an Answer whatever the status: a body that is not one fails with "other"
// and the site's host name, an answer carrying `error` with the code its word stands for.
Result<Answer> account_request(const SiteConfig& site, std::string_view path, const Json& body);

// "other" with the site's host name: an answer arrived but could not be read.
Error unreadable_answer(const SiteConfig& site);

// True when the error's first coded link is `code`.
bool has_code(const Error& error, std::string_view code);

}  // namespace morvathen
