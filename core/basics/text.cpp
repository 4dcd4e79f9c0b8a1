#include "core/basics/text.hpp"

namespace morvathen {

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim_ascii(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_ascii_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (auto& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

bool stays_on_one_line(std::string_view text, std::string_view refused) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
           (refused.empty() || text.find_first_of(refused) == std::string_view::npos);
}

std::string_view strip_quotes(std::string_view text) {
    while (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '"') {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> found;
    while (!text.empty()) {
        const auto feed = text.find('\n');
        if (feed == std::string_view::npos) {
            found.push_back(text);
            break;
        }
        std::string_view line = text.substr(0, feed);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        found.push_back(line);
        text.remove_prefix(feed + 1);
    }
    return found;
}

}  // namespace morvathen
