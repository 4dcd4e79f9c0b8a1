#include "app/net/curl_handle.hpp"

#include <mutex>

namespace morvathen {

namespace {

struct Limits {
    long total_seconds;
    long connect_seconds;  // 0: the total limit alone
};

Limits limits_of(RequestKind kind) {
    switch (kind) {
        case RequestKind::document: return {12, 8};
        case RequestKind::download: return {3600, 8};
        case RequestKind::account: return {20, 0};
        case RequestKind::problem_report: return {60, 8};
        case RequestKind::crash_report: return {300, 8};
    }
    return {12, 8};
}

}  // namespace

CurlHandle::CurlHandle(const SiteConfig& site, RequestKind kind) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
    if (!m_curl) {
        return;
    }
    const auto limits = limits_of(kind);
    curl_easy_setopt(m_curl, CURLOPT_USERAGENT, k_user_agent);
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, limits.total_seconds);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, limits.connect_seconds);
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    if (kind == RequestKind::download) {
        curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, 512L * 1024L);
    }
    if (!site.ca_file.empty()) {
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, site.ca_file.c_str());
    }
}

CurlHandle::~CurlHandle() {
    if (m_curl) {
        curl_easy_cleanup(m_curl);
    }
}

std::string CurlHandle::error_text(CURLcode code) const {
    std::string text = curl_easy_strerror(code);
    if (m_error[0] != '\0') {
        text += ": ";
        text += m_error;
    }
    return text;
}

bool is_offline(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
            return true;
        default:
            return false;
    }
}

}  // namespace morvathen
