#pragma once

#include <string>
#include <vector>

#include "core/basics/json.hpp"
#include "tests/support/https_site.hpp"

namespace morvathen::test {

inline constexpr const char* k_login_endpoint = "/api/launcher/login";
inline constexpr const char* k_logout_endpoint = "/api/launcher/logout";
inline constexpr const char* k_me_endpoint = "/api/launcher/me";
inline constexpr const char* k_ticket_endpoint = "/api/launcher/ticket";

// A JSON answer of the site's account endpoints.
inline Route json_route(const Json& body, int status = 200) {
    return {.status = status, .body = dump_compact(body)};
}

// The JSON bodies the site received at `path`, in order.
inline std::vector<Json> bodies_sent(const HttpsSite& site, const char* path) {
    std::vector<Json> bodies;
    for (const auto& request : site.requests_to(path)) {
        bodies.push_back(Json::parse(request.body));
    }
    return bodies;
}

}  // namespace morvathen::test
