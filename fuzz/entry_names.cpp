// Names from outside: the mod's package entries, the launcher's own, the install journal, the
// site's managed files, and the one check they all go through.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/basics/blocked_type.hpp"
#include "core/basics/file_name.hpp"
#include "core/duskglass/added_list.hpp"
#include "core/duskglass/entry_names.hpp"
#include "core/plan/managed_files.hpp"
#include "core/update/package_entry_name.hpp"
#include "fuzz/input.hpp"

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (auto& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

// Written apart from the check itself: the device names Windows reads whatever follows a dot.
bool names_device(std::string_view component) {
    std::string base = upper(component.substr(0, component.find('.')));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    static const std::array<std::string, 6> plain = {"CON", "PRN",    "AUX",
                                                     "NUL", "CONIN$", "CONOUT$"};
    if (std::ranges::find(plain, base) != plain.end()) {
        return true;
    }
    for (const std::string port : {"COM", "LPT"}) {
        for (const std::string number : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                         "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"}) {
            if (base == port + number) {
                return true;
            }
        }
    }
    return false;
}

// An accepted component is one entry that Windows, Wine and Linux all read as written.
void check_component(std::string_view component) {
    if (component.empty() || component == "." || component == ".." || names_device(component) ||
        component.back() == '.' || component.back() == ' ') {
        __builtin_trap();
    }
    for (const char c : component) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            __builtin_trap();
        }
    }
}

// An accepted name is a relative path in its one form: "/" between plain components.
void check_accepted(std::string_view name) {
    using morvathen::normal_relative_path;
    if (name.empty() || normal_relative_path(name) != std::string(name)) {
        __builtin_trap();
    }
    while (true) {
        const auto slash = name.find('/');
        check_component(name.substr(0, slash));
        if (slash == std::string_view::npos) {
            return;
        }
        name.remove_prefix(slash + 1);
    }
}

bool begins_with_launcher_name(std::string_view name) {
    return upper(name.substr(0, 9)) == "MORVATHEN";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto text = fuzz::text_of(data, size);
    if (is_plain_file_name(text)) {
        check_component(text);
    }
    if (auto name = normal_relative_path(text)) {
        check_accepted(*name);
    }
    if (auto name = duskglass::checked_entry_name(text)) {
        check_accepted(*name);
        // The launcher-entry rule sees the name the file system sees.
        if (has_blocked_type(*name) && !duskglass::is_program_file(*name) &&
            !begins_with_launcher_name(*name)) {
            __builtin_trap();
        }
    }
    if (auto name = update::checked_package_entry_name(text)) {
        check_accepted(*name);
    }
    for (const auto& name : duskglass::added_list_names(text)) {
        check_accepted(name);
    }
    ManagedFile file;
    file.path = std::string(text);
    file.url = "https://site.example/f";
    if (is_allowed(file, "https://site.example")) {
        const auto name = normal_relative_path(text);
        if (!name) {
            __builtin_trap();
        }
        check_accepted(*name);
        if (has_blocked_type(*name) || upper(name->substr(0, name->find('/'))) == "MORVATHEN") {
            __builtin_trap();
        }
    }
    return 0;
}
