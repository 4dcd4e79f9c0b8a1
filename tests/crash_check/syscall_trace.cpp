#include "tests/crash_check/syscall_trace.hpp"

#include <charconv>
#include <map>

namespace morvathen::crash {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes the C escapes strace prints inside quotes or an annotation, up to `end`.
std::string unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            bytes.push_back(text[i]);
            continue;
        }
        const char c = text[++i];
        switch (c) {
            case 'x': {
                int value = 0;
                int digits = 0;
                while (digits < 2 && i + 1 < text.size() && hex_digit(text[i + 1]) >= 0) {
                    value = value * 16 + hex_digit(text[++i]);
                    ++digits;
                }
                bytes.push_back(static_cast<char>(value));
                break;
            }
            case 'n':
                bytes.push_back('\n');
                break;
            case 't':
                bytes.push_back('\t');
                break;
            case 'r':
                bytes.push_back('\r');
                break;
            case 'v':
                bytes.push_back('\v');
                break;
            case 'f':
                bytes.push_back('\f');
                break;
            default:
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int n = 0;
                         n < 2 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7';
                         ++n) {
                        value = value * 8 + (text[++i] - '0');
                    }
                    bytes.push_back(static_cast<char>(value));
                } else {
                    bytes.push_back(c);
                }
        }
    }
    return bytes;
}

// Splits "a, b(c, d), [e, f], "g, h"" at the commas of depth zero; answers where the list
// ended (the first unmatched closing bracket) through `end`.
std::vector<std::string> split_top(std::string_view text, std::size_t& end) {
    std::vector<std::string> parts;
    int depth = 0;
    bool in_quotes = false;
    bool in_angle = false;
    std::size_t start = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_quotes = false;
            }
            continue;
        }
        if (in_angle) {
            if (c == '\\') {
                ++i;
            } else if (c == '>') {
                in_angle = false;
            }
            continue;
        }
        if (c == '"') {
            in_quotes = true;
        } else if (c == '<' && i > 0 && text[i - 1] != ' ') {
            in_angle = true;  // a descriptor's annotation, glued to its number
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
            while (start < text.size() && text[start] == ' ') {
                ++start;
            }
        }
    }
    if (i > start || !parts.empty()) {
        parts.emplace_back(text.substr(start, i - start));
    }
    end = i;
    return parts;
}

std::optional<Call> parse_call(int pid, std::string_view text) {
    const auto open = text.find('(');
    if (open == std::string_view::npos || open == 0) {
        return std::nullopt;
    }
    Call call;
    call.pid = pid;
    call.name = std::string(text.substr(0, open));
    std::size_t end = 0;
    const std::string_view rest = text.substr(open + 1);
    call.args = split_top(rest, end);
    if (end >= rest.size()) {
        return std::nullopt;
    }
    auto after = rest.substr(end + 1);
    while (!after.empty() && after.front() == ' ') {
        after.remove_prefix(1);
    }
    if (!after.starts_with("= ")) {
        return std::nullopt;
    }
    call.result = std::string(after.substr(2));
    if (const auto number = leading_number(call.result)) {
        call.value = *number;
    }
    return call;
}

}  // namespace

std::vector<Call> read_trace(std::istream& in) {
    std::vector<Call> calls;
    std::map<int, std::string> unfinished;
    std::string line;
    constexpr std::string_view k_unfinished = " <unfinished ...>";
    while (std::getline(in, line)) {
        std::string_view text = line;
        int pid = 0;
        const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
        if (error != std::errc{}) {
            continue;
        }
        text.remove_prefix(static_cast<std::size_t>(next - text.data()));
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
        if (text.ends_with(k_unfinished)) {
            unfinished[pid] = std::string(text.substr(0, text.size() - k_unfinished.size()));
            continue;
        }
        std::string joined;
        if (text.starts_with("<... ")) {
            const auto resumed = text.find(" resumed>");
            const auto begun = unfinished.find(pid);
            if (resumed == std::string_view::npos || begun == unfinished.end()) {
                continue;
            }
            joined = begun->second + std::string(text.substr(resumed + 9));
            unfinished.erase(begun);
            text = joined;
        }
        if (auto call = parse_call(pid, text)) {
            calls.push_back(std::move(*call));
        }
    }
    return calls;
}

std::optional<std::string> quoted_bytes(std::string_view arg) {
    if (arg.size() < 2 || arg.front() != '"') {
        return std::nullopt;
    }
    const auto close = arg.rfind('"');
    if (close == 0) {
        return std::nullopt;
    }
    return unescape(arg.substr(1, close - 1));
}

std::optional<std::string> annotated_path(std::string_view arg) {
    const auto open = arg.find('<');
    if (open == std::string_view::npos || arg.back() != '>') {
        return std::nullopt;
    }
    return unescape(arg.substr(open + 1, arg.size() - open - 2));
}

std::optional<long long> leading_number(std::string_view arg) {
    if (arg.starts_with("AT_FDCWD")) {
        return -100;
    }
    long long value = 0;
    const auto [next, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> split_list(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '[' || text.front() == '{')) {
        text = text.substr(1);
    }
    std::size_t end = 0;
    return split_top(text, end);
}

}  // namespace morvathen::crash
