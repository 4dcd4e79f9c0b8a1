#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen::platform {

// The proxy the desktop's network settings name for `url` ("http://host:port",
// "socks5h://host:port"), for a player who set it there rather than in the proxy variables.
// Nothing when the connection goes direct, and nothing when a proxy variable (https_proxy,
// all_proxy, in either case) is set: the variables come first, and the HTTP client reads them
// itself. May block while a proxy auto-configuration script is fetched: not for the GTK thread.
std::optional<std::string> desktop_proxy_for(std::string_view url);

}  // namespace morvathen::platform
