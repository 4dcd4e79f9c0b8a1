#include "app/site/document_fetch.hpp"

#include <chrono>

namespace morvathen::site {

std::string cache_busted(std::string_view address) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return std::string(address) + "?t=" + std::to_string(now.time_since_epoch().count());
}

Result<Json> fetch_document(const SiteConfig& site, std::string_view address,
                            std::size_t max_bytes) {
    TRY(auto request, SiteRequest::open(site, cache_busted(address), RequestKind::document));
    request.fail_on_http_error();
    const std::string too_large =
        request.url() + ": the document is larger than " + std::to_string(max_bytes) + " bytes";
    request.on_response([&](long) -> Result<> {
        curl_off_t announced = -1;
        curl_easy_getinfo(request.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > static_cast<curl_off_t>(max_bytes)) {
            return fail_message(too_large);
        }
        return {};
    });
    std::string body;
    request.on_body([&](std::string_view chunk) -> Result<> {
        if (chunk.size() > max_bytes - body.size()) {
            return fail_message(too_large);
        }
        body += chunk;
        return {};
    });
    TRY_VOID(request.perform());
    auto json = parse_json(body);
    if (!json) {
        return fail_message(request.url() + ": " + json.error().chain_text());
    }
    return json;
}

}  // namespace morvathen::site
