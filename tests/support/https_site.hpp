#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/site/site_config.hpp"

namespace morvathen::test {

// How a route answers a request with a Range header.
enum class RangeMode {
    honour,  // one range: 206 with Content-Range, or 416 with "bytes */N" past the end
    ignore,  // the whole body with the route's status, as a server without range support
};

// One answer of the site.
struct Route {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    // When set, the body is this many bytes of pattern_bytes(), made while it is sent.
    std::optional<std::uint64_t> pattern_size;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0};        // before the answer starts
    std::chrono::milliseconds chunk_delay{0};  // between pieces of the body
    RangeMode ranges = RangeMode::honour;
    // Announces the whole length but closes the connection after this many body bytes.
    std::optional<std::uint64_t> cut_after;
    bool chunked = false;  // no Content-Length: the body ends when the connection says so
};

// One request as it reached the site.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string query;  // the raw text after "?", or empty
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first value of a header, its name compared ignoring case.
    std::optional<std::string> header(std::string_view name) const;
};

// The bytes of a pattern body, so that tests can know its content and digest.
std::string pattern_bytes(std::uint64_t offset, std::size_t length);

// A site on 127.0.0.1 over HTTPS with a certificate made for it at start, answering the routes
// it is given (exact paths; anything else is 404) and recording every request.
class HttpsSite {
public:
    using Handler = std::function<Route(const SeenRequest&)>;

    HttpsSite();
    ~HttpsSite();
    HttpsSite(const HttpsSite&) = delete;
    HttpsSite& operator=(const HttpsSite&) = delete;

    // "https://127.0.0.1:<port>"
    const std::string& base() const;
    int port() const;
    // The PEM file a client trusts to reach this site.
    const std::filesystem::path& ca_file() const;
    // The launcher's view of this site.
    SiteConfig config() const;

    void set(std::string path, Route route);
    // Answers each request at `path` with what `handler` makes of it.
    void set_handler(std::string path, Handler handler);
    void remove(const std::string& path);

    std::vector<SeenRequest> requests() const;
    std::vector<SeenRequest> requests_to(std::string_view path) const;
    void clear_requests();
    // Body bytes written for requests to `path` so far.
    std::uint64_t bytes_sent(const std::string& path) const;

    // Stops answering; pending delays end at once. The destructor calls it.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace morvathen::test
