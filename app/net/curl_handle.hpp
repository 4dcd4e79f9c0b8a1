#pragma once

#include <curl/curl.h>

#include <string>

#include "app/site_config.hpp"

namespace morvathen {

enum class RequestKind { document, download, account, problem_report, crash_report };

// A fresh libcurl handle with what every request to the site shares: the user agent, up to ten
// redirects, verified certificates, the proxy variables, no cookies, and the limits of its kind.
class CurlHandle {
public:
    CurlHandle(const SiteConfig& site, RequestKind kind);
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return m_curl; }
    explicit operator bool() const { return m_curl != nullptr; }
    // libcurl's words for a failure, with its detail when it gave one.
    std::string error_text(CURLcode code) const;

private:
    CURL* m_curl;
    char m_error[CURL_ERROR_SIZE] = {};
};

inline constexpr const char* k_user_agent = "MorvathenLauncher/0.1.0";

// No connection, no name, no TLS, a time-out or a redirect loop: the site cannot be reached.
bool is_offline(CURLcode code);

}  // namespace morvathen
