#include "core/basics/unicode_space.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

TEST(UnicodeSpace, TrimsEveryKindOfWhiteSpaceAtBothEnds) {
    const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
        {"plain", "Arthas", "Arthas"},
        {"ASCII spaces and tabs", " \t Arthas\r\n ", "Arthas"},
        {"inner spaces stay", "  Arthas Menethil ", "Arthas Menethil"},
        {"no-break space",
         "\xC2\xA0"
         "Arthas\xC2\xA0",
         "Arthas"},
        {"ideographic space",
         "\xE3\x80\x80"
         "Arthas\xE3\x80\x80",
         "Arthas"},
        {"em space and line separator",
         "\xE2\x80\x83"
         "Arthas\xE2\x80\xA8",
         "Arthas"},
        {"next line",
         "\xC2\x85"
         "Arthas",
         "Arthas"},
        {"zero width space is no white space",
         "\xE2\x80\x8B"
         "A",
         "\xE2\x80\x8B"
         "A"},
        {"letters outside ASCII stay", " \xC3\x84rthas ", "\xC3\x84rthas"},
        {"only spaces", " \xC2\xA0 ", ""},
        {"empty", "", ""},
        {"invalid byte stops trimming", " \xFF ", "\xFF"},
    };
    for (const auto& [name, text, trimmed] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(trim_unicode_space(text), trimmed);
    }
}

}  // namespace
}  // namespace morvathen
