#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/site/site_config.hpp"
#include "core/basics/error.hpp"

namespace morvathen::site {

// Fixed: it does not follow the launcher's version.
inline constexpr std::string_view k_user_agent = "MorvathenLauncher/0.1.0";
inline constexpr long k_max_redirects = 10;

enum class RequestKind { document, download, account, problem_report, crash_report };

struct RequestLimits {
    std::chrono::milliseconds total;
    std::chrono::milliseconds connect;  // the total limit where a kind has none of its own
};

constexpr RequestLimits limits_for(RequestKind kind) {
    using std::chrono::seconds;
    switch (kind) {
        case RequestKind::document:
            return {seconds(12), seconds(8)};
        case RequestKind::download:
            return {seconds(3600), seconds(8)};
        case RequestKind::account:
            return {seconds(20), seconds(20)};
        case RequestKind::problem_report:
            return {seconds(60), seconds(8)};
        case RequestKind::crash_report:
            return {seconds(300), seconds(8)};
    }
    return {seconds(12), seconds(8)};
}

// One request to the site or to an address it published: a fresh libcurl handle with the
// settings every request shares (user agent, redirects within HTTPS, proxy variables or else the
// desktop's proxy, certificate checks against the system store and the site's extra bundle
// (platform/tls_trust.hpp), no cookies) and the limits of its kind. Nothing is pooled or kept
// between requests but the trusted certificates.
class SiteRequest {
public:
    // Called for every piece of the body; a failure stops the transfer and becomes its result.
    using BodySink = std::function<Result<>(std::string_view chunk)>;
    // Called once before the first piece of the final response's body, with its status.
    using ResponseCheck = std::function<Result<>(long status)>;
    // Called at least about once a second while the request runs, also while nothing arrives;
    // a failure stops the transfer and becomes its result.
    using Watch = std::function<Result<>()>;

    static Result<SiteRequest> open(const SiteConfig& site, std::string url, RequestKind kind);

    SiteRequest(SiteRequest&&) noexcept;
    SiteRequest& operator=(SiteRequest&&) noexcept;
    ~SiteRequest();

    const std::string& url() const;
    // For the options of one kind of request (a Range, a progress callback).
    CURL* handle() const;

    void add_header(std::string_view line);
    // Makes it a POST of `body` as JSON.
    void set_json_body(std::string body);
    // A status of 400 or more ends the request before its body is read.
    void fail_on_http_error();
    void on_response(ResponseCheck check);
    void on_body(BodySink sink);
    void on_tick(Watch watch);
    // For a body whose sink takes this many bytes a second (0: as fast as it comes): the
    // socket's receive buffer holds about a tenth of a second's worth, so that the sender keeps
    // to the pace instead of running megabytes ahead of it.
    void pace_sender(std::uint64_t bytes_per_second);

    // Runs the request and answers the final status. When no response arrives (no connection,
    // name resolution, TLS, time-out, too many redirects) the error's first coded link is
    // "offline", below the client's message; a failure of a sink or check comes back unchanged.
    Result<long> perform();
    // True when the last perform stopped because the body ended before its announced length.
    bool ended_early() const;

private:
    struct State;
    explicit SiteRequest(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

}  // namespace morvathen::site
