#include "core/duskglass/entry_names.hpp"

#include <algorithm>
#include <array>

#include "core/duskglass/settings_text.hpp"

namespace morvathen::duskglass {

namespace {

constexpr std::array<std::string_view, 23> k_blocked_types = {
    "exe", "dll", "bat", "cmd", "ps1", "psm1", "vbs", "vbe", "js",  "jse", "wsf", "wsh",
    "scr", "com", "msi", "msp", "lnk", "reg",  "hta", "cpl", "sys", "pif", "jar"};

constexpr std::array<std::string_view, 5> k_program_files = {
    "version.dll", "MistShade.dll", "Duskglass/lamp_extract.exe", "Duskglass-Setup.cmd",
    "Duskglass-Uninstall.cmd"};

}  // namespace

std::string normalise_entry_name(std::string_view name) {
    std::string normalised(name);
    std::ranges::replace(normalised, '\\', '/');
    const auto first = normalised.find_first_not_of('/');
    return first == std::string::npos ? std::string() : normalised.substr(first);
}

bool stays_inside(std::string_view normalised_name) {
    if (normalised_name.empty()) {
        return false;
    }
    while (true) {
        const auto slash = normalised_name.find('/');
        const std::string_view component = normalised_name.substr(0, slash);
        // NUL would end the name early where the file is opened: "x.dll\0.txt" is x.dll.
        if (component == ".." ||
            component.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        normalised_name.remove_prefix(slash + 1);
    }
}

bool has_blocked_type(std::string_view name) {
    const auto slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = last.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view type = last.substr(dot + 1);
    return std::ranges::any_of(k_blocked_types, [&](std::string_view blocked) {
        return equal_ignoring_case(type, blocked);
    });
}

bool is_program_file(std::string_view name) {
    return std::ranges::find(k_program_files, name) != k_program_files.end();
}

bool is_launcher_entry(std::string_view name) {
    constexpr std::string_view prefix = "morvathen";
    return name.size() >= prefix.size() &&
           equal_ignoring_case(name.substr(0, prefix.size()), prefix);
}

Result<std::string> checked_entry_name(std::string_view stored_name) {
    std::string name = normalise_entry_name(stored_name);
    if (!stays_inside(name)) {
        return fail_coded("badPackage", name);
    }
    if (has_blocked_type(name) && !is_program_file(name) && !is_launcher_entry(name)) {
        return fail_coded("badPackage", name);
    }
    return name;
}

}  // namespace morvathen::duskglass
