// The release description, version order and package entry names of the launcher's updates.
#include <gtest/gtest.h>

#include "core/update/package_entry_name.hpp"
#include "core/update/release_description.hpp"
#include "core/update/release_version.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::update {
namespace {

TEST(ReleaseVersion, ComparesDottedNumbers) {
    struct Case {
        std::string candidate;
        std::string running;
        bool newer;
    };
    const std::vector<Case> cases = {
        {"0.1.41", "0.1.40", true},   {"0.2.0", "0.1.40", true},   {"1.0", "0.99.99", true},
        {"0.1.40", "0.1.40", false},  {"0.1.39", "0.1.40", false}, {"0.1.40.0", "0.1.40", false},
        {"0.1.40.1", "0.1.40", true}, {"0.1.100", "0.1.99", true}, {"0.1", "0.1.40", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.candidate + " against " + c.running);
        const auto candidate = parse_release_version(c.candidate);
        const auto running = parse_release_version(c.running);
        ASSERT_TRUE(candidate && running);
        EXPECT_EQ(is_newer(*candidate, *running), c.newer);
    }
}

TEST(ReleaseVersion, RefusesAnythingButDottedDecimals) {
    for (const std::string text :
         {"", "v1.2", "1..2", "1.2.", ".1", "1.2-beta", "1.2 ", "-1", "1234567890", "1,2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_release_version(text));
    }
}

TEST(ReleaseDescription, ReadsTheRecordUnderTheReadingRules) {
    const auto read = read_record_text<ReleaseDescription>(R"({
        "version": "0.2.0", "notes": "faster", "pub_date": "2025-01-02T03:04:05Z", "extra": 1,
        "platforms": {"linux-x86_64": {"url": "https://s/p.zip", "signature": "c2ln"}}})");
    ASSERT_THAT(read, test::IsOk());
    EXPECT_EQ(read->version, "0.2.0");
    EXPECT_EQ(read->notes, "faster");
    EXPECT_EQ(read->platforms.at("linux-x86_64").url, "https://s/p.zip");
    EXPECT_EQ(read->platforms.at("linux-x86_64").signature, "c2ln");

    for (const std::string text : {
             R"({"platforms": {}})",
             R"({"version": 2, "platforms": {}})",
             R"({"version": "1", "platforms": {"linux-x86_64": {"url": "u"}}})",
             R"({"version": "1", "version": "2", "platforms": {}})",
             R"({"version": "1", "notes": null, "platforms": {}})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read_record_text<ReleaseDescription>(text));
    }
}

TEST(PackageEntryName, KeepsEntriesInsideTheInstalledFolder) {
    struct Case {
        std::string stored;
        std::string expected;  // empty: refused
    };
    const std::vector<Case> cases = {
        {"morvathen", "morvathen"},
        {"lib/libx.so", "lib/libx.so"},
        {"share\\icons\\a.png", "share/icons/a.png"},
        {"../x", ""},
        {"lib/../../x", ""},
        {"/etc/passwd", ""},
        {"\\x", ""},
        {"C:/x", ""},
        {"C:x", ""},
        {"a//b", ""},
        {"./a", ""},
        {std::string("lib/a.so\0.txt", 13), ""},
        {"lib/CON", ""},
        {"share/aux.png", ""},
        {"lib/a.so.", ""},
        {"lib/a.so ", ""},
        {"bin/tool\x01", ""},
        {"PROGRA~1/x", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto checked = checked_package_entry_name(c.stored);
        if (c.expected.empty()) {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().chain_text(),
                      "the update package has an unsafe entry: " + c.stored);
        } else {
            ASSERT_TRUE(checked);
            EXPECT_EQ(*checked, c.expected);
        }
    }
}

}  // namespace
}  // namespace morvathen::update
