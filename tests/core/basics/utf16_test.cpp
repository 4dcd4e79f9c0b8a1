#include "core/basics/utf16.hpp"
#include "core/basics/utf8.hpp"

#include <gtest/gtest.h>

#include "core/account/device_name.hpp"

namespace morvathen {
namespace {

TEST(Utf16, LengthsAndConversionsOfUtf8) {
    struct Case {
        const char* name;
        std::string utf8;
        std::optional<std::size_t> units;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"ASCII", "token", 5},
        {"two-byte letter", "\xC3\xA9", 1},
        {"three-byte sign", "\xE2\x82\xAC", 1},
        {"four-byte emoji is a surrogate pair", "\xF0\x9F\x98\x80", 2},
        {"stray continuation byte", "\x80", std::nullopt},
        {"cut sequence", "\xE2\x82", std::nullopt},
        {"overlong slash", "\xC0\xAF", std::nullopt},
        {"encoded surrogate", "\xED\xA0\x80", std::nullopt},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16_length(c.utf8), c.units);
        EXPECT_EQ(is_valid_utf8(c.utf8), c.units.has_value());
        const auto utf16 = utf8_to_utf16(c.utf8);
        ASSERT_EQ(utf16.has_value(), c.units.has_value());
        if (utf16) {
            EXPECT_EQ(utf16->size(), *c.units);
            EXPECT_EQ(utf16_to_utf8(*utf16), c.utf8);
        }
    }
}

TEST(Utf16, UnpairedSurrogatesAreNotText) {
    EXPECT_EQ(utf16_to_utf8(u"a\xD800"), std::nullopt);
    EXPECT_EQ(utf16_to_utf8(std::u16string(1, char16_t{0xDC00})), std::nullopt);
    EXPECT_EQ(utf8_to_utf32("a\xF0\x9F\x98\x80"), std::u32string(U"a\U0001F600"));
}

TEST(DeviceName, ComputerNameWhenSetAndValid) {
    struct Case {
        const char* name;
        std::optional<std::string_view> computer_name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"set", "GAMING-PC", "GAMING-PC"},
        {"non-ASCII but valid", "B\xC3\xBCro", "B\xC3\xBCro"},
        {"unset", std::nullopt, "fallback"},
        {"not valid Unicode", "PC\xFF", "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(device_name_from(c.computer_name, "fallback"), c.expected);
    }
}

}  // namespace
}  // namespace morvathen
