// The line splitter that every line-based file reader shares.
#include "core/basics/text.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

struct LinesCase {
    const char* name;
    std::string_view text;
    std::vector<std::string_view> lines;
};

TEST(TextLines, SplitsAtLineFeedsAndDropsTheCarriageReturnBeforeOne) {
    const std::vector<LinesCase> cases = {
        {"empty", "", {}},
        {"one line without an end", "a", {"a"}},
        {"a final feed adds no empty line", "a\n", {"a"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"mixed ends", "a\nb\r\nc", {"a", "b", "c"}},
        {"empty lines kept", "\n\na\n\n", {"", "", "a", ""}},
        {"a lone CR is no line end", "a\rb\n", {"a\rb"}},
        {"a CR on an unended last line stays", "a\nb\r", {"a", "b\r"}},
        {"only CR before the feed goes", "a\r\r\n", {"a\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(c.text), c.lines);
    }
}

}  // namespace
}  // namespace morvathen
