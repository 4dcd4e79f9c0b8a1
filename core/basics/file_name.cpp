#include "core/basics/file_name.hpp"

#include <algorithm>
#include <array>

#include "core/basics/text.hpp"
#include "core/basics/utf8.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_windows_refused = "/\\:*?\"<>|";

bool has_control_character(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
        // U+0080 to U+009F, the second set of control characters.
        if (byte == 0xC2 && i + 1 < name.size() &&
            static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

bool is_device_name(std::string_view name) {
    // Windows reads "NUL.txt", "nul .tar.gz" and "Nul" alike as the device.
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    constexpr std::array<std::string_view, 6> k_devices = {"CON", "PRN",    "AUX",
                                                           "NUL", "CONIN$", "CONOUT$"};
    if (std::ranges::any_of(k_devices, [&](std::string_view device) {
            return equals_ignoring_ascii_case(base, device);
        })) {
        return true;
    }
    if (base.size() < 4 || (!equals_ignoring_ascii_case(base.substr(0, 3), "COM") &&
                            !equals_ignoring_ascii_case(base.substr(0, 3), "LPT"))) {
        return false;
    }
    const std::string_view number = base.substr(3);
    constexpr std::array<std::string_view, 3> k_superscripts = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
           std::ranges::find(k_superscripts, number) != k_superscripts.end();
}

bool is_short_name_form(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (dot != std::string_view::npos) {
        const std::string_view extension = name.substr(dot + 1);
        if (extension.size() > 3 || extension.find('.') != std::string_view::npos) {
            return false;
        }
    }
    const auto tilde = base.rfind('~');
    if (base.size() > 8 || tilde == std::string_view::npos || tilde == 0 ||
        tilde + 1 == base.size()) {
        return false;
    }
    return std::ranges::all_of(base.substr(tilde + 1), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    if (name.find_first_of(k_windows_refused) != std::string_view::npos ||
        has_control_character(name) || !is_valid_utf8(name)) {
        return false;
    }
    if (name.back() == '.' || name.back() == ' ') {
        return false;
    }
    return !is_device_name(name) && !is_short_name_form(name);
}

std::optional<std::string> normal_relative_path(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') {
        return std::nullopt;
    }
    std::string normal;
    while (true) {
        const auto end = path.find_first_of("/\\");
        const std::string_view component = path.substr(0, end);
        if (!component.empty() && component != ".") {
            if (!is_plain_file_name(component)) {
                return std::nullopt;
            }
            if (!normal.empty()) {
                normal += '/';
            }
            normal += component;
        }
        if (end == std::string_view::npos) {
            break;
        }
        path.remove_prefix(end + 1);
    }
    if (normal.empty()) {
        return std::nullopt;
    }
    return normal;
}

}  // namespace morvathen
