#pragma once

#include <string_view>

namespace morvathen::shell {

// The page is served under our own scheme; nothing else may be shown in the view or reach the
// command handlers.
inline constexpr const char* k_page_scheme = "morvathen";
inline constexpr std::string_view k_page_origin = "morvathen://app/";
inline constexpr const char* k_page_start = "morvathen://app/index.html";

inline bool is_page_uri(std::string_view uri) {
    return uri.starts_with(k_page_origin);
}

}  // namespace morvathen::shell
