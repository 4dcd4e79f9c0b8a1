#include "app/platform/windows/proxy_list.hpp"

#include <algorithm>
#include <vector>

namespace morvathen::platform::windows {

namespace {

std::vector<std::string_view> entries(std::string_view list) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto end = list.find_first_of("; \t", start);
        const auto entry = list.substr(start, end == std::string_view::npos ? end : end - start);
        if (!entry.empty()) {
            out.push_back(entry);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return out;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// '*' stands for any run of characters; letters compare ignoring case.
bool matches(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) {
        return text.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (matches(pattern.substr(1), text.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !text.empty() && lower(pattern.front()) == lower(text.front()) &&
           matches(pattern.substr(1), text.substr(1));
}

// An entry may carry a scheme of its own ("http://host:port"); the proxy is reached over HTTP
// unless it says otherwise.
std::string with_scheme(std::string_view address, std::string_view scheme) {
    if (address.find("://") != std::string_view::npos) {
        return std::string(address);
    }
    return std::string(scheme) + std::string(address);
}

}  // namespace

std::optional<std::string> proxy_for_https(std::string_view list) {
    std::optional<std::string> any;
    std::optional<std::string> socks;
    for (const auto entry : entries(list)) {
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos) {
            any = any ? any : with_scheme(entry, "http://");
            continue;
        }
        std::string scheme(entry.substr(0, equals));
        std::transform(scheme.begin(), scheme.end(), scheme.begin(), lower);
        const auto address = entry.substr(equals + 1);
        if (address.empty()) {
            continue;
        }
        if (scheme == "https") {
            return with_scheme(address, "http://");
        }
        if (scheme == "socks" && !socks) {
            // Windows' SOCKS proxies are version 4; the proxy resolves the site's name.
            socks = with_scheme(address, "socks4a://");
        }
    }
    return any ? any : socks;
}

bool bypasses_proxy(std::string_view bypass_list, std::string_view host) {
    for (const auto entry : entries(bypass_list)) {
        if (entry == "<local>") {
            if (host.find('.') == std::string_view::npos &&
                host.find(':') == std::string_view::npos) {
                return true;
            }
            continue;
        }
        // A scheme before the pattern limits it to that scheme; ours is https.
        auto pattern = entry;
        if (const auto at = pattern.find("://"); at != std::string_view::npos) {
            std::string scheme(pattern.substr(0, at));
            std::transform(scheme.begin(), scheme.end(), scheme.begin(), lower);
            if (scheme != "https") {
                continue;
            }
            pattern = pattern.substr(at + 3);
        }
        if (matches(pattern, host)) {
            return true;
        }
    }
    return false;
}

}  // namespace morvathen::platform::windows
