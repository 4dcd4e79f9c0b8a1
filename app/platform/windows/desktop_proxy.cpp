#include "app/platform/desktop_proxy.hpp"

#include <windows.h>
#include <winhttp.h>

#include <array>
#include <memory>

#include "app/platform/windows/proxy_list.hpp"
#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace {

bool proxy_variable_set() {
    constexpr std::array k_variables = {L"https_proxy", L"HTTPS_PROXY", L"all_proxy", L"ALL_PROXY"};
    for (const wchar_t* name : k_variables) {
        // The process's own environment, as the HTTP client reads it.
        if (GetEnvironmentVariableW(name, nullptr, 0) > 1) {
            return true;
        }
    }
    return false;
}

// WinHTTP hands out strings the caller frees with GlobalFree.
struct GlobalText {
    wchar_t* text = nullptr;
    explicit GlobalText(wchar_t* owned) : text(owned) {}
    GlobalText(const GlobalText&) = delete;
    GlobalText& operator=(const GlobalText&) = delete;
    ~GlobalText() {
        if (text) {
            GlobalFree(text);
        }
    }
    std::string utf8() const { return text ? windows::narrow(text).value_or("") : ""; }
};

struct SessionClose {
    void operator()(void* session) const { WinHttpCloseHandle(session); }
};

// The host of an address "https://host[:port]/...", without brackets around an IPv6 one.
std::string host_of(std::string_view url) {
    auto rest = url.substr(url.find("://") == std::string_view::npos ? 0 : url.find("://") + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.starts_with('[')) {
        return std::string(rest.substr(1, rest.find(']') - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

// What a proxy auto-configuration (found on the network or named in the settings) names.
std::optional<std::string> automatic_proxy(std::string_view url, const wchar_t* script) {
    const std::unique_ptr<void, SessionClose> session(
        WinHttpOpen(L"Morvathen", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                    WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        return std::nullopt;
    }
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (script) {
        options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = script;
    } else {
        options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    options.fAutoLogonIfChallenged = TRUE;
    WINHTTP_PROXY_INFO info{};
    const std::wstring address = windows::wide(url);
    if (!WinHttpGetProxyForUrl(session.get(), address.c_str(), &options, &info)) {
        return std::nullopt;
    }
    const GlobalText proxy{info.lpszProxy};
    const GlobalText bypass{info.lpszProxyBypass};
    if (info.dwAccessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
        return std::nullopt;
    }
    return windows::proxy_for_https(proxy.utf8());
}

}  // namespace

std::optional<std::string> desktop_proxy_for(std::string_view url) {
    if (proxy_variable_set()) {
        return std::nullopt;
    }
    // The player's Internet Options, which Windows' own programs follow.
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) {
        return std::nullopt;  // a lookup that fails leaves the connection as it would be
    }
    const GlobalText script{config.lpszAutoConfigUrl};
    const GlobalText manual{config.lpszProxy};
    const GlobalText bypass{config.lpszProxyBypass};
    if (config.fAutoDetect || script.text) {
        if (auto proxy = automatic_proxy(url, script.text)) {
            return proxy;
        }
    }
    if (!manual.text || windows::bypasses_proxy(bypass.utf8(), host_of(url))) {
        return std::nullopt;
    }
    return windows::proxy_for_https(manual.utf8());
}

}  // namespace morvathen::platform
