#include "app/platform/linux/proc_paths.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/basics/text.hpp"

namespace morvathen::platform::proc {

namespace {

using std::filesystem::path;

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           equal_ignoring_case(text.substr(text.size() - end.size()), end);
}

// The kernel keeps at most 15 bytes of a process name.
constexpr std::size_t k_name_limit = 15;

bool name_matches(std::string_view file_name, std::string_view name) {
    if (name.size() == k_name_limit && file_name.size() > k_name_limit) {
        file_name = file_name.substr(0, k_name_limit);
    }
    return equal_ignoring_case(file_name, name);
}

// The path column of one maps line, after address, permissions, offset, device and inode.
std::string_view maps_path(std::string_view line) {
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) {
            return {};
        }
        at = line.find(' ', at);
        if (at == std::string_view::npos) {
            return {};
        }
    }
    at = line.find_first_not_of(' ', at);
    return at == std::string_view::npos ? std::string_view{} : line.substr(at);
}

}  // namespace

std::optional<path> mapped_program(std::string_view maps, std::string_view name) {
    std::optional<path> first;
    for (const auto line : lines(maps)) {
        const auto file = maps_path(line);
        if (file.empty() || file.front() != '/' || !ends_with_ignoring_case(file, ".exe")) {
            continue;
        }
        const path program(file);
        if (name_matches(program.filename().string(), name)) {
            return program;
        }
        if (!first) {
            first = program;
        }
    }
    return first;
}

std::optional<path> program_from_argument(std::string_view argument,
                                          const std::optional<path>& prefix,
                                          const std::optional<path>& working_folder) {
    if (argument.empty()) {
        return std::nullopt;
    }
    const bool windows_drive = argument.size() >= 3 &&
                               std::isalpha(static_cast<unsigned char>(argument[0])) &&
                               argument[1] == ':' && (argument[2] == '\\' || argument[2] == '/');
    if (windows_drive) {
        if (!prefix) {
            return std::nullopt;
        }
        const path devices = *prefix / "dosdevices";
        std::error_code error;
        path drive =
            std::filesystem::read_symlink(devices / std::string{lower(argument[0]), ':'}, error);
        if (error) {
            return std::nullopt;
        }
        if (drive.is_relative()) {
            drive = devices / drive;
        }
        std::string rest(argument.substr(3));
        std::replace(rest.begin(), rest.end(), '\\', '/');
        return (drive / rest).lexically_normal();
    }
    if (argument.find('\\') != std::string_view::npos ||
        argument.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    if (argument.front() == '/') {
        return path(argument).lexically_normal();
    }
    if (!working_folder) {
        return std::nullopt;
    }
    return (*working_folder / argument).lexically_normal();
}

std::optional<std::string> environ_value(std::string_view environment, std::string_view name) {
    while (!environment.empty()) {
        const auto end = environment.find('\0');
        const auto entry = environment.substr(0, end);
        environment =
            end == std::string_view::npos ? std::string_view{} : environment.substr(end + 1);
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
            return std::string(entry.substr(name.size() + 1));
        }
    }
    return std::nullopt;
}

bool is_wine_loader(const path& executable) {
    const std::string name = executable.filename().string();
    return name == "wine" || name == "wine64" || name == "wine-preloader" ||
           name == "wine64-preloader";
}

}  // namespace morvathen::platform::proc
