#include "tests/support/https_site.hpp"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace morvathen::test {

namespace {

constexpr std::size_t k_piece = 64 * 1024;

struct X509Free {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using CertPtr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

void require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test site: ") + what);
    }
}

void add_extension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "cannot make a certificate extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// A self-signed certificate for 127.0.0.1 and localhost, trusted by naming it as the CA file.
std::pair<CertPtr, KeyPtr> make_certificate(const std::filesystem::path& pem_path) {
    KeyPtr key(EVP_EC_gen("P-256"));
    require(key != nullptr, "cannot make a key");
    CertPtr cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()),
                     static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() &
                                       0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Morvathen test site"), -1,
                               -1, 0);
    X509_set_issuer_name(cert.get(), name);
    add_extension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    add_extension(cert.get(), NID_ext_key_usage, "serverAuth");
    add_extension(cert.get(), NID_subject_key_identifier, "hash");
    add_extension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "cannot sign the certificate");

    BIO* file = BIO_new_file(pem_path.c_str(), "w");
    require(file != nullptr, "cannot write the certificate");
    const bool written = PEM_write_bio_X509(file, cert.get()) == 1;
    BIO_free(file);
    require(written, "cannot write the certificate");
    return {std::move(cert), std::move(key)};
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

std::optional<std::uint64_t> read_number(std::string_view text) {
    if (text.empty() || text.size() > 19 ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoull(std::string(text));
}

struct Piece {
    int status;
    std::uint64_t first;
    std::uint64_t count;
    std::optional<std::string> content_range;
};

// The part of a body of `size` bytes that one "bytes=" range asks for; null when the header
// is not one well-formed range, which a server answers with the whole body.
std::optional<Piece> ranged_piece(std::string_view header, std::uint64_t size) {
    constexpr std::string_view prefix = "bytes=";
    if (!header.starts_with(prefix) || header.find(',') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view spec = header.substr(prefix.size());
    const auto dash = spec.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string total = "/" + std::to_string(size);
    const auto unsatisfiable = Piece{416, 0, 0, "bytes */" + std::to_string(size)};
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (dash == 0) {
        const auto suffix = read_number(spec.substr(1));
        if (!suffix) {
            return std::nullopt;
        }
        if (*suffix == 0 || size == 0) {
            return unsatisfiable;
        }
        first = size - std::min(*suffix, size);
        last = size - 1;
    } else {
        const auto start = read_number(spec.substr(0, dash));
        if (!start) {
            return std::nullopt;
        }
        const std::string_view end_text = spec.substr(dash + 1);
        const auto end =
            end_text.empty() ? std::optional<std::uint64_t>(*start) : read_number(end_text);
        if (!end || *end < *start) {
            return std::nullopt;
        }
        if (*start >= size) {
            return unsatisfiable;
        }
        const std::uint64_t open_end = end_text.empty() ? size - 1 : *end;
        first = *start;
        last = std::min(open_end, size - 1);
    }
    return Piece{206, first, last - first + 1,
                 "bytes " + std::to_string(first) + "-" + std::to_string(last) + total};
}

}  // namespace

std::string pattern_bytes(std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint64_t at = offset + i;
        bytes[i] = static_cast<char>((at * 31 + (at >> 10)) & 0xff);
    }
    return bytes;
}

std::optional<std::string> SeenRequest::header(std::string_view name) const {
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (lower(key) == wanted) {
            return value;
        }
    }
    return std::nullopt;
}

struct HttpsSite::Impl {
    std::filesystem::path folder;
    std::filesystem::path ca_file;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;
    std::string base;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopping_changed;
    bool stopping = false;
    std::map<std::string, Handler> routes;
    std::vector<SeenRequest> seen;
    std::map<std::string, std::uint64_t> sent;

    // Waits unless the site stops first; answers whether the whole time passed.
    bool pause(std::chrono::milliseconds time) {
        std::unique_lock lock(mutex);
        return !stopping_changed.wait_for(lock, time, [this] { return stopping; });
    }

    void count_sent(const std::string& path, std::uint64_t bytes) {
        std::lock_guard lock(mutex);
        sent[path] += bytes;
    }

    void answer(const httplib::Request& request, httplib::Response& response) {
        // The library would apply ranges on its own, without the checks a real server makes.
        const_cast<httplib::Request&>(request).ranges.clear();

        SeenRequest seen_request{request.method, request.path, {}, {}, request.body};
        if (const auto mark = request.target.find('?'); mark != std::string::npos) {
            seen_request.query = request.target.substr(mark + 1);
        }
        for (const auto& [key, value] : request.headers) {
            if (key != "REMOTE_ADDR" && key != "REMOTE_PORT" && key != "LOCAL_ADDR" &&
                key != "LOCAL_PORT") {
                seen_request.headers.emplace_back(key, value);
            }
        }
        Handler handler;
        {
            std::lock_guard lock(mutex);
            seen.push_back(seen_request);
            if (const auto found = routes.find(request.path); found != routes.end()) {
                handler = found->second;
            }
        }
        if (!handler) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        auto route = std::make_shared<const Route>(handler(seen_request));
        if (route->delay.count() > 0 && !pause(route->delay)) {
            response.status = 503;
            return;
        }
        const std::uint64_t size = route->pattern_size.value_or(route->body.size());
        Piece piece{route->status, 0, size, std::nullopt};
        const auto range = seen_request.header("Range");
        if (range && route->ranges == RangeMode::honour && route->status == 200) {
            piece = ranged_piece(*range, size).value_or(piece);
        }
        response.status = piece.status;
        for (const auto& [key, value] : route->headers) {
            response.set_header(key, value);
        }
        if (route->ranges == RangeMode::honour && route->status == 200) {
            response.set_header("Accept-Ranges", "bytes");
        }
        if (piece.content_range) {
            response.set_header("Content-Range", *piece.content_range);
        }
        if (piece.status == 416 || request.method == "HEAD") {
            return;
        }
        const std::string path = request.path;
        // Writes the piece's bytes from `offset` on, at most one piece of the body at a time.
        auto write = [this, route, piece, path](std::size_t offset, httplib::DataSink& sink) {
            if (route->cut_after && offset >= *route->cut_after) {
                return false;
            }
            if (route->chunk_delay.count() > 0 && offset > 0 && !pause(route->chunk_delay)) {
                return false;
            }
            std::uint64_t length = std::min<std::uint64_t>(k_piece, piece.count - offset);
            if (route->cut_after) {
                length = std::min<std::uint64_t>(length, *route->cut_after - offset);
            }
            const std::uint64_t at = piece.first + offset;
            const std::string bytes = route->pattern_size
                                          ? pattern_bytes(at, static_cast<std::size_t>(length))
                                          : route->body.substr(at, length);
            if (!sink.write(bytes.data(), bytes.size())) {
                return false;
            }
            count_sent(path, bytes.size());
            return true;
        };
        if (route->chunked) {
            response.set_chunked_content_provider(
                route->content_type, [piece, write](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= piece.count) {
                        sink.done();
                        return true;
                    }
                    return write(offset, sink);
                });
        } else if (piece.count == 0) {
            response.set_content("", route->content_type);
        } else {
            response.set_content_provider(
                static_cast<std::size_t>(piece.count), route->content_type,
                [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return write(offset, sink);
                });
        }
    }
};

HttpsSite::HttpsSite() : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morvathen-site-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
    impl.folder = pattern;
    impl.ca_file = impl.folder / "site.pem";
    auto [cert, key] = make_certificate(impl.ca_file);
    impl.server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    require(impl.server->is_valid(), "cannot start TLS");
    impl.server->set_keep_alive_timeout(1);
    // The library drops a connection whose handshake or request takes over 5 s; a web server
    // waits a minute (nginx's header and body limits), and a launcher on a loaded machine may
    // take longer than 5 s to set up its TLS.
    impl.server->set_read_timeout(60);
    impl.server->set_write_timeout(60);
    const auto handler = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.answer(request, response);
    };
    impl.server->Get(".*", handler);
    impl.server->Post(".*", handler);
    impl.server->Put(".*", handler);
    impl.server->Patch(".*", handler);
    impl.server->Delete(".*", handler);
    impl.server->Options(".*", handler);
    impl.port = impl.server->bind_to_any_port("127.0.0.1");
    require(impl.port > 0, "cannot bind a port on 127.0.0.1");
    impl.base = "https://127.0.0.1:" + std::to_string(impl.port);
    impl.listener = std::thread([&impl] { impl.server->listen_after_bind(); });
    for (int i = 0; i < 500 && !impl.server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    require(impl.server->is_running(), "the server did not start");
}

HttpsSite::~HttpsSite() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_impl->folder, ignored);
}

void HttpsSite::stop() {
    Impl& impl = *m_impl;
    {
        std::lock_guard lock(impl.mutex);
        impl.stopping = true;
    }
    impl.stopping_changed.notify_all();
    if (impl.listener.joinable()) {
        impl.server->stop();
        impl.listener.join();
    }
}

const std::string& HttpsSite::base() const {
    return m_impl->base;
}
int HttpsSite::port() const {
    return m_impl->port;
}
const std::filesystem::path& HttpsSite::ca_file() const {
    return m_impl->ca_file;
}
SiteConfig HttpsSite::config() const {
    return make_site_config(base(), ca_file().string());
}

void HttpsSite::set(std::string path, Route route) {
    set_handler(std::move(path), [route = std::move(route)](const SeenRequest&) { return route; });
}

void HttpsSite::set_handler(std::string path, Handler handler) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->routes.insert_or_assign(std::move(path), std::move(handler));
}

void HttpsSite::remove(const std::string& path) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->routes.erase(path);
}

std::vector<SeenRequest> HttpsSite::requests() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->seen;
}

std::vector<SeenRequest> HttpsSite::requests_to(std::string_view path) const {
    std::vector<SeenRequest> matching;
    std::ranges::copy_if(requests(), std::back_inserter(matching),
                         [&](const SeenRequest& request) { return request.path == path; });
    return matching;
}

void HttpsSite::clear_requests() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->seen.clear();
    m_impl->sent.clear();
}

std::uint64_t HttpsSite::bytes_sent(const std::string& path) const {
    std::lock_guard lock(m_impl->mutex);
    const auto found = m_impl->sent.find(path);
    return found == m_impl->sent.end() ? 0 : found->second;
}

}  // namespace morvathen::test
