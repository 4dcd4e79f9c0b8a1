#include "app/duskglass/lossy_utf8.hpp"

#include <gtest/gtest.h>

namespace morvathen::duskglass {
namespace {

TEST(LossyUtf8, ReplacesEachInvalidByte) {
    struct Case {
        std::string_view bytes;
        std::string_view text;
    };
    const Case cases[] = {
        {"plain [MistShade]\r\n", "plain [MistShade]\r\n"},
        {"N\xC3\xA9"
         "bel \xE2\x82\xAC \xF0\x9F\x8C\xAB",
         "N\xC3\xA9"
         "bel \xE2\x82\xAC \xF0\x9F\x8C\xAB"},
        {"Latin-1 \xE9t\xE9", "Latin-1 \xEF\xBF\xBDt\xEF\xBF\xBD"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"too high \xF4\x90\x80\x80", "too high \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(lossy_utf8(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace morvathen::duskglass
