#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen::platform::windows {

// The proxy for an HTTPS address in Windows' list form ("host:port", or entries such as
// "http=host:port;https=host:port;socks=host:port"), as the HTTP client names it: the https
// entry, else an entry for every scheme, else a SOCKS one. Nothing when none applies.
std::optional<std::string> proxy_for_https(std::string_view list);

// Whether Windows' bypass list ("*.example.org;10.*;<local>") sends `host` direct.
bool bypasses_proxy(std::string_view bypass_list, std::string_view host);

}  // namespace morvathen::platform::windows
