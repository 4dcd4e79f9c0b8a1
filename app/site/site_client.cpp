#include "app/site/site_client.hpp"

#include <algorithm>
#include <mutex>
#include <optional>

#include "app/platform/desktop_proxy.hpp"
#include "app/platform/receive_buffer.hpp"
#include "app/platform/tls_trust.hpp"

namespace morvathen::site {

namespace {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Failures that mean the request produced no usable answer from the other end; everything else
// is a fault of the request itself or a deliberate stop.
constexpr std::uint64_t k_smallest_receive_buffer = 16 * 1024;

bool is_no_response(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_FAILED_INIT:
        case CURLE_URL_MALFORMAT:
        case CURLE_NOT_BUILT_IN:
        case CURLE_OUT_OF_MEMORY:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_WRITE_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_UNKNOWN_OPTION:
            return false;
        default:
            return true;
    }
}

}  // namespace

struct SiteRequest::State {
    std::unique_ptr<CURL, EasyCleanup> handle;
    std::unique_ptr<curl_slist, ListCleanup> headers;
    std::string url;
    std::string post_body;
    ResponseCheck check;
    BodySink sink;
    Watch watch;
    bool response_seen = false;
    bool ended_early = false;
    std::optional<Error> stop_error;
    char error_buffer[CURL_ERROR_SIZE] = {};
    std::uint64_t receive_buffer = 0;

    static int set_socket_options(void* user, curl_socket_t socket, curlsocktype purpose) {
        const auto& state = *static_cast<const State*>(user);
        if (purpose == CURLSOCKTYPE_IPCXN) {
            // A buffer the system refuses leaves only a looser limit.
            (void)platform::limit_receive_buffer(static_cast<std::intptr_t>(socket),
                                                 state.receive_buffer);
        }
        return CURL_SOCKOPT_OK;
    }

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto& state = *static_cast<State*>(user);
        const std::size_t bytes = size * count;
        if (!state.response_seen) {
            state.response_seen = true;
            if (state.check) {
                long status = 0;
                curl_easy_getinfo(state.handle.get(), CURLINFO_RESPONSE_CODE, &status);
                if (auto checked = state.check(status); !checked) {
                    state.stop_error = std::move(checked.error());
                    return 0;
                }
            }
        }
        if (state.sink) {
            if (auto taken = state.sink(std::string_view(data, bytes)); !taken) {
                state.stop_error = std::move(taken.error());
                return 0;
            }
        }
        return bytes;
    }

    static int tick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& state = *static_cast<State*>(user);
        if (state.watch) {
            if (auto checked = state.watch(); !checked) {
                state.stop_error = std::move(checked.error());
                return 1;
            }
        }
        return 0;
    }
};

SiteRequest::SiteRequest(std::unique_ptr<State> state) : m_state(std::move(state)) {}
SiteRequest::SiteRequest(SiteRequest&&) noexcept = default;
SiteRequest& SiteRequest::operator=(SiteRequest&&) noexcept = default;
SiteRequest::~SiteRequest() = default;

Result<SiteRequest> SiteRequest::open(const SiteConfig& site, std::string url, RequestKind kind) {
    init_curl_once();
    auto state = std::make_unique<State>();
    state->handle.reset(curl_easy_init());
    if (!state->handle) {
        return fail_message(url + ": cannot create an HTTP client");
    }
    state->url = std::move(url);
    CURL* handle = state->handle.get();
    const RequestLimits limits = limits_for(kind);
    const auto scale = static_cast<long>(std::max(site.time_limit_scale, 1u));

    bool ok = true;
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(handle, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, state->url.c_str());
    set(CURLOPT_ERRORBUFFER, state->error_buffer);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, k_user_agent.data());
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, k_max_redirects);
    // Every request stays on HTTPS, redirects included: nothing goes out in the clear.
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()) * scale);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()) * scale);
    if (kind == RequestKind::download) {
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(site.download_stall.count()) * scale);
    }
    set(CURLOPT_WRITEFUNCTION, &State::write);
    set(CURLOPT_WRITEDATA, state.get());
    if (const auto proxy = platform::desktop_proxy_for(state->url)) {
        set(CURLOPT_PROXY, proxy->c_str());  // copied by libcurl
    }
    if (!ok) {
        return fail_message(state->url + ": cannot set up the HTTP client");
    }
    if (auto trusted = platform::trust_certificates(handle, site.ca_file); !trusted) {
        return fail(std::move(trusted.error()).context(state->url));
    }
    return SiteRequest(std::move(state));
}

const std::string& SiteRequest::url() const {
    return m_state->url;
}

CURL* SiteRequest::handle() const {
    return m_state->handle.get();
}

void SiteRequest::add_header(std::string_view line) {
    curl_slist* list = curl_slist_append(m_state->headers.get(), std::string(line).c_str());
    if (list) {
        (void)m_state->headers.release();
        m_state->headers.reset(list);
    }
    curl_easy_setopt(handle(), CURLOPT_HTTPHEADER, m_state->headers.get());
}

void SiteRequest::set_json_body(std::string body) {
    m_state->post_body = std::move(body);
    add_header("Content-Type: application/json");
    curl_easy_setopt(handle(), CURLOPT_POST, 1L);
    curl_easy_setopt(handle(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(m_state->post_body.size()));
    curl_easy_setopt(handle(), CURLOPT_POSTFIELDS, m_state->post_body.data());
}

void SiteRequest::fail_on_http_error() {
    curl_easy_setopt(handle(), CURLOPT_FAILONERROR, 1L);
}

void SiteRequest::on_response(ResponseCheck check) {
    m_state->check = std::move(check);
}

void SiteRequest::on_body(BodySink sink) {
    m_state->sink = std::move(sink);
}

void SiteRequest::on_tick(Watch watch) {
    m_state->watch = std::move(watch);
    curl_easy_setopt(handle(), CURLOPT_XFERINFOFUNCTION, &State::tick);
    curl_easy_setopt(handle(), CURLOPT_XFERINFODATA, m_state.get());
    curl_easy_setopt(handle(), CURLOPT_NOPROGRESS, 0L);
}

void SiteRequest::pace_sender(std::uint64_t bytes_per_second) {
    if (bytes_per_second == 0) {
        return;
    }
    m_state->receive_buffer = std::max(bytes_per_second / 10, k_smallest_receive_buffer);
    curl_easy_setopt(handle(), CURLOPT_SOCKOPTFUNCTION, &State::set_socket_options);
    curl_easy_setopt(handle(), CURLOPT_SOCKOPTDATA, m_state.get());
}

bool SiteRequest::ended_early() const {
    return m_state->ended_early;
}

Result<long> SiteRequest::perform() {
    State& state = *m_state;
    state.response_seen = false;
    state.stop_error.reset();
    state.error_buffer[0] = '\0';
    const CURLcode code = curl_easy_perform(handle());
    state.ended_early = code == CURLE_PARTIAL_FILE;
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    }
    if (state.stop_error) {
        return fail(std::move(*state.stop_error));
    }
    const std::string message =
        state.url + ": " + (state.error_buffer[0] ? state.error_buffer : curl_easy_strerror(code));
    if (is_no_response(code)) {
        return fail(Error::coded("offline").context(message));
    }
    return fail_message(message);
}

}  // namespace morvathen::site
