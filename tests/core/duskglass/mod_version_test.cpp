#include "core/duskglass/mod_version.hpp"

#include <gtest/gtest.h>

#include "core/duskglass/product_version.hpp"
#include "tests/support/duskglass_folder.hpp"

namespace morvathen::duskglass {
namespace {

TEST(ModVersion, ParsesAndWrites) {
    struct Case {
        const char* text;
        std::optional<std::string> written;
    };
    const Case cases[] = {
        {"0.7.1", "0.7.1"},
        {"0.7", "0.7.0"},
        {" 1 . 2 . 3 . 4 ", "1.2.3.4"},
        {"+1.+2", "1.2.0"},
        {"0.7.0.0", "0.7.0"},
        {"4294967295.0", "4294967295.0.0"},
        {"1", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2.", std::nullopt},
        {"+.1", std::nullopt},
        {"++1.2", std::nullopt},
        {"-1.2", std::nullopt},
        {"1.2a", std::nullopt},
        {"4294967296.0", std::nullopt},
        {"", std::nullopt},
        {"v0.7.1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = parse_mod_version(c.text);
        ASSERT_EQ(version.has_value(), c.written.has_value());
        if (version) {
            EXPECT_EQ(mod_version_text(*version), *c.written);
        }
    }
}

TEST(ModVersion, ComparesFromTheLeftNumerically) {
    const auto v = [](const char* text) { return parse_mod_version(text).value(); };
    EXPECT_LT(v("0.7.1"), v("0.7.2"));
    EXPECT_LT(v("0.7.9"), v("0.7.10"));
    EXPECT_LT(v("0.7.1"), v("0.7.1.1"));
    EXPECT_LT(v("0.9.9.9"), v("1.0"));
    EXPECT_EQ(v("0.7"), v("0.7.0.0"));
}

TEST(ProductVersion, ReadsTheFixedFileInformation) {
    const std::string block = test::library_with_version(0, 7, 1, 3);
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> version;
    };
    const std::string signature = "\xBD\x04\xEF\xFE";
    const Case cases[] = {
        {"version block", block, "0.7.1.3"},
        {"build 0 is written short", test::library_with_version(1, 2, 3, 0), "1.2.3"},
        {"high halves", test::library_with_version(65535, 1, 65535, 2), "65535.1.65535.2"},
        {"all zero is no version", test::library_with_version(0, 0, 0, 0), std::nullopt},
        {"no signature", std::string(200, 'x'), std::nullopt},
        {"cut short", block.substr(0, block.find(signature) + 23), std::nullopt},
        {"just long enough", block.substr(0, block.find(signature) + 24), "0.7.1.3"},
        {"the first signature wins", test::library_with_version(0, 6, 0, 0) + block, "0.6.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto version = library_product_version(c.bytes);
        ASSERT_EQ(version.has_value(), c.version.has_value());
        if (version) {
            EXPECT_EQ(mod_version_text(*version), *c.version);
        }
    }
}

}  // namespace
}  // namespace morvathen::duskglass
