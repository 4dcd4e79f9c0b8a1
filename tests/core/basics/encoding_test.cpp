#include <gtest/gtest.h>

#include "core/basics/base64.hpp"
#include "core/basics/utf8.hpp"

namespace morvathen {
namespace {

TEST(Base64, StandardAlphabetWithPadding) {
    struct Case {
        std::string bytes;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"\xFB\xFF\xBF", "+/+/"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(base64_encode(c.bytes), c.encoded);
    }
}

TEST(Base64, LongInputJoinsWithoutInnerPadding) {
    const std::string bytes(3 * 1024 * 1024 + 2, '\0');
    const std::string encoded = base64_encode(bytes);
    EXPECT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(encoded.find('='), encoded.size() - 1);
}

TEST(LossyUtf8, ReplacesEachBrokenSequenceOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::string r = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"ascii", "abc", "abc"},
        {"valid multibyte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"lone continuation", "a\x80z", "a" + r + "z"},
        {"cut sequence", "a\xE2\x82z", "a" + r + "z"},
        {"cut at the end", "a\xF0\x9F\x98", "a" + r},
        {"overlong", "\xC0\xAF", r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"invalid lead", "\xFF", r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_valid_utf8(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace morvathen
