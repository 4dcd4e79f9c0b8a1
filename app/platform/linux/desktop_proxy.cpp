#include "app/platform/desktop_proxy.hpp"

#include <gio/gio.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace morvathen::platform {

namespace {

bool proxy_variable_set() {
    constexpr std::array k_variables = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char* name : k_variables) {
        if (const char* value = std::getenv(name); value && *value) {
            return true;
        }
    }
    return false;
}

struct StrvFree {
    void operator()(gchar** list) const { g_strfreev(list); }
};

// GIO names a SOCKS proxy of any version "socks"; the HTTP client wants one, and lets the
// proxy resolve the site's name as the desktop's own programs do.
std::string for_http_client(std::string proxy) {
    if (proxy.starts_with("socks://")) {
        return "socks5h://" + proxy.substr(8);
    }
    return proxy;
}

}  // namespace

std::optional<std::string> desktop_proxy_for(std::string_view url) {
    if (proxy_variable_set()) {
        return std::nullopt;
    }
    // GIO's resolver reads the desktop's settings (GNOME's own, or others' through libproxy).
    GError* error = nullptr;
    const std::unique_ptr<gchar*, StrvFree> proxies(g_proxy_resolver_lookup(
        g_proxy_resolver_get_default(), std::string(url).c_str(), nullptr, &error));
    if (!proxies) {
        g_clear_error(&error);
        return std::nullopt;  // a lookup that fails leaves the connection as it would be
    }
    for (gchar** proxy = proxies.get(); *proxy; ++proxy) {
        const std::string_view text = *proxy;
        if (text == "direct://") {
            return std::nullopt;
        }
        if (text.starts_with("http://") || text.starts_with("https://") ||
            text.starts_with("socks")) {
            return for_http_client(std::string(text));
        }
    }
    return std::nullopt;
}

}  // namespace morvathen::platform
