#include "core/plan/managed_files.hpp"

#include <algorithm>
#include <array>

#include "core/basics/text.hpp"

namespace morvathen {

namespace {

constexpr std::array<std::string_view, 23> k_refused_extensions = {
    "exe", "dll", "bat", "cmd", "ps1", "psm1", "vbs", "vbe", "js",  "jse", "wsf", "wsh",
    "scr", "com", "msi", "msp", "lnk", "reg",  "hta", "cpl", "sys", "pif", "jar"};

bool path_stays_inside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' ||
        path.find(':') != std::string_view::npos) {
        return false;
    }
    while (true) {
        const auto end = path.find_first_of("/\\");
        if (path.substr(0, end) == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(end + 1);
    }
}

bool has_refused_extension(std::string_view path) {
    const auto last = path.find_last_of("/\\");
    const auto name = last == std::string_view::npos ? path : path.substr(last + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string extension = ascii_lower(name.substr(dot + 1));
    return std::ranges::find(k_refused_extensions, extension) != k_refused_extensions.end();
}

}  // namespace

bool is_allowed(const ManagedFile& file, std::string_view site_base) {
    if (!site_base.starts_with("https://")) {
        return false;
    }
    const std::string url_prefix = std::string(site_base) + "/";
    return path_stays_inside(file.path) && !has_refused_extension(file.path) &&
           file.url.starts_with(url_prefix);
}

bool is_wanted(const ManagedFile& file, std::string_view realm_id, bool mod_wanted) {
    if (file.requires_duskglass && !mod_wanted) {
        return false;
    }
    return file.realms.empty() || std::ranges::find(file.realms, realm_id) != file.realms.end();
}

}  // namespace morvathen
