#include "core/basics/blocked_type.hpp"

#include <algorithm>
#include <array>

#include "core/basics/text.hpp"

namespace morvathen {

namespace {

constexpr std::array<std::string_view, 23> k_blocked_types = {
    "exe", "dll", "bat", "cmd", "ps1", "psm1", "vbs", "vbe", "js",  "jse", "wsf", "wsh",
    "scr", "com", "msi", "msp", "lnk", "reg",  "hta", "cpl", "sys", "pif", "jar"};

}  // namespace

bool has_blocked_type(std::string_view name) {
    const auto slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = last.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view type = last.substr(dot + 1);
    return std::ranges::any_of(k_blocked_types, [&](std::string_view blocked) {
        return equals_ignoring_ascii_case(type, blocked);
    });
}

}  // namespace morvathen
