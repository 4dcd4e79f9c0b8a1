#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvathen {

// ASCII white space: space, tab, line feed, carriage return, vertical tab, form feed.
bool is_ascii_space(char c);
std::string_view trim_ascii(std::string_view text);
std::string ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
// Text with every leading and trailing double quote removed.
std::string_view strip_quotes(std::string_view text);
// The lines of a text without their line feeds, and without the carriage return before one;
// a final line feed gives no empty last line.
std::vector<std::string_view> lines(std::string_view text);
// True when the text holds no CR, LF or NUL and none of `refused`: written into one line of a
// game's file, it stays within that line.
bool stays_on_one_line(std::string_view text, std::string_view refused = {});

}  // namespace morvathen
