#include "core/diagnostics/crash_scrub.hpp"

#include <array>

#include "core/basics/text.hpp"

namespace morvathen {

namespace {

constexpr std::array<std::string_view, 2> k_name_lines = {"User:", "Computer:"};
// Folders whose next folder is named after the user.
constexpr std::array<std::string_view, 2> k_home_folders = {"users", "home"};

std::string scrub_name_lines(std::string_view report) {
    std::string out;
    out.reserve(report.size());
    while (!report.empty()) {
        const auto newline = report.find('\n');
        const std::size_t line_size =
            newline == std::string_view::npos ? report.size() : newline + 1;
        const std::string_view line = report.substr(0, line_size);
        report.remove_prefix(line_size);
        std::string_view kept = line;
        for (const auto prefix : k_name_lines) {
            if (!line.starts_with(prefix)) {
                continue;
            }
            std::size_t end = prefix.size();
            while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) {
                ++end;
            }
            std::string_view line_end;
            if (line.ends_with("\r\n")) {
                line_end = "\r\n";
            } else if (line.ends_with('\n')) {
                line_end = "\n";
            }
            // The spaces may run up to the line end; never count its CR twice.
            end = std::min(end, line.size() - line_end.size());
            out.append(line.substr(0, end));
            out.append(line_end);
            kept = {};
            break;
        }
        out.append(kept);
    }
    return out;
}

bool ends_name(char c) {
    return c == '/' || c == '\\' || c == '"' || c == '\r' || c == '\n';
}

// The length of "<slash><folder><same slash>" at `at`, or 0.
std::size_t home_prefix_at(std::string_view text, std::size_t at) {
    const char slash = text[at];
    if (slash != '/' && slash != '\\') {
        return 0;
    }
    for (const auto folder : k_home_folders) {
        const std::size_t length = folder.size() + 2;
        if (at + length <= text.size() &&
            equals_ignoring_ascii_case(text.substr(at + 1, folder.size()), folder) &&
            text[at + 1 + folder.size()] == slash) {
            return length;
        }
    }
    return 0;
}

std::string scrub_user_folders(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t prefix = home_prefix_at(text, at);
        if (prefix == 0) {
            out.push_back(text[at]);
            ++at;
            continue;
        }
        std::size_t name_end = at + prefix;
        while (name_end < text.size() && !ends_name(text[name_end])) {
            ++name_end;
        }
        out.append(text.substr(at, prefix));
        if (name_end > at + prefix) {
            out.append("***");
        }
        at = name_end;
    }
    return out;
}

}  // namespace

std::string scrub_crash_report(std::string_view report) {
    return scrub_user_folders(scrub_name_lines(report));
}

}  // namespace morvathen
