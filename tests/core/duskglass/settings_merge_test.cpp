#include "core/duskglass/settings_merge.hpp"

#include <gtest/gtest.h>

namespace morvathen::duskglass {
namespace {

TEST(SettingsMerge, KeepsWhatThePlayerChanged) {
    struct Case {
        const char* name;
        std::optional<std::string> pristine;
        const char* current;
        const char* new_text;
        const char* expected;
    };
    const Case cases[] = {
        {"changed key keeps the player's value under the new spelling",
         "[MistShade]\nQuality = 3\nDensity=0.5\n", "[MistShade]\nQuality=1\nDensity=0.5\n",
         "; v2\n[MistShade]\nQuality  =  3\nDensity = 0.6\n",
         "; v2\r\n[MistShade]\r\nQuality=1\r\nDensity = 0.6\r\n"},
        {"value compared trimmed: spacing alone is no change", "[MistShade]\nQuality=3\n",
         "[MistShade]\nQuality =  3 \n", "[MistShade]\nQuality=2\n",
         "[MistShade]\r\nQuality=2\r\n"},
        {"deleted key stays deleted", "[MistShade]\nQuality=3\nLantern=0\n",
         "[MistShade]\nQuality=3\n", "[MistShade]\nQuality=3\nLantern=1\nRelief=1\n",
         "[MistShade]\r\nQuality=3\r\nRelief=1\r\n"},
        {"player's key of a kept section goes at the end of that section",
         "[MistShade]\nQuality=3\n[Keys]\nA=1\n", "[MistShade]\nQuality=3\nMine=7\n[Keys]\nA=1\n",
         "[MistShade]\nQuality=3\n\n[Keys]\nA=1\n",
         "[MistShade]\r\nQuality=3\r\n\r\nMine=7\r\n[Keys]\r\nA=1\r\n"},
        {"key of a removed section comes back under a re-created header",
         "[MistShade]\nQuality=3\n[Old]\nShipped=1\n",
         "[MistShade]\nQuality=3\n[Old]\nShipped=1\nAdded=5\n", "[MistShade]\nQuality=3\n",
         "[MistShade]\r\nQuality=3\r\n[Old]\r\nAdded=5\r\n"},
        {"no pristine copy: every value of the player's file is kept", std::nullopt,
         "Top=x\n[MistShade]\nQuality=1\nDensity=0.5\n",
         "Top=y\n[MistShade]\nQuality=3\nDensity=0.7\nLantern=0\n",
         "Top=x\r\n[MistShade]\r\nQuality=1\r\nDensity=0.5\r\nLantern=0\r\n"},
        {"names compare exactly: a renamed section reads as deleted plus added",
         "[MistShade]\nQuality=3\n", "[mistshade]\nquality=1\n", "[MistShade]\nQuality=3\n",
         "[MistShade]\r\n[mistshade]\r\nquality=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(merge_settings(c.pristine, c.current, c.new_text), c.expected);
    }
}

TEST(SettingsMerge, RestoredSectionGetsOneHeader) {
    // The player's file names its section twice; its keys still come back under one header.
    EXPECT_EQ(merge_settings(std::string(), "[Old]\nA=1\n[Other]\nB=2\n[Old]\nC=3\n", ""),
              "[Old]\r\nA=1\r\nC=3\r\n[Other]\r\nB=2\r\n");
}

}  // namespace
}  // namespace morvathen::duskglass
