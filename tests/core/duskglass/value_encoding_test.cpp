#include "core/duskglass/value_encoding.hpp"

#include <gtest/gtest.h>

namespace morvathen::duskglass {
namespace {

TEST(ValueEncoding, WritesJsonValuesAsTheModReadsThem) {
    struct Case {
        const char* json;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"true", "1"},
        {"false", "0"},
        {"1100", "1100"},
        {"-3", "-3"},
        {"0", "0"},
        {"0.6", "0.6"},
        {"1.0", "1.0"},
        {"2.63", "2.63"},
        {"-0.25", "-0.25"},
        {"1e3", "1000.0"},
        {"1e-7", "0.0000001"},
        {"0.1", "0.1"},
        {"\"Ctrl+F5\"", "Ctrl+F5"},
        {"\"\"", ""},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(settings_value_text(Json::parse(c.json)), c.text);
    }
}

}  // namespace
}  // namespace morvathen::duskglass
