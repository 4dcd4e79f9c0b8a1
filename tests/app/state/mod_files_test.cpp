#include "app/state/mod_files.hpp"

#include <gtest/gtest.h>

#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

using duskglass::SettingPairs;

constexpr std::string_view k_settings = "[MistShade]\r\nFog=0.5\r\n";

class ModFilesTest : public ::testing::Test {
protected:
    ModFilesTest() {
        m_game.write("MistShade.ini", k_settings);
        m_other.write("MistShade.ini", k_settings);
    }

    test::DuskglassFolder m_game;
    test::DuskglassFolder m_other;
    ModFiles m_files;
};

TEST_F(ModFilesTest, WithoutAHoldValuesAreSetAtOnce) {
    const auto waiting = m_files.set_values(m_game.path(), {{"Fog", "0.8"}});
    ASSERT_THAT(waiting, test::IsOk());
    EXPECT_TRUE(waiting->empty());
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=0.8\r\n");
}

// The job's writes of the settings file (its commit, its switches) come between the player's
// write and the release: what the player wrote is set over them, never under them.
TEST_F(ModFilesTest, ValuesWrittenDuringAHoldAreSetWhenItEnds) {
    auto hold = m_files.hold(m_game.path() / "sub" / "..");  // one folder, spelled otherwise
    ASSERT_EQ(m_files.set_values(m_game.path(), {{"Fog", "0.8"}, {"Lantern", "1"}}),
              (SettingPairs{{"Fog", "0.8"}, {"Lantern", "1"}}));
    ASSERT_EQ(m_files.set_values(m_game.path(), {{"lantern", "2"}}),
              (SettingPairs{{"Fog", "0.8"}, {"lantern", "2"}}));
    EXPECT_EQ(m_game.read("MistShade.ini"), k_settings);

    // Another folder is not held.
    ASSERT_EQ(m_files.set_values(m_other.path(), {{"Fog", "0.1"}}), SettingPairs{});
    EXPECT_EQ(m_other.read("MistShade.ini"), "[MistShade]\r\nFog=0.1\r\n");

    m_game.write("MistShade.ini", "[MistShade]\r\nFog=0.6\r\nEnable=1\r\n");  // the job's commit
    ASSERT_TRUE(hold.release());
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=0.8\r\nEnable=1\r\nlantern=2\r\n");

    ASSERT_EQ(m_files.set_values(m_game.path(), {{"Fog", "0.9"}}), SettingPairs{});
    EXPECT_EQ(m_game.read("MistShade.ini"), "[MistShade]\r\nFog=0.9\r\nEnable=1\r\nlantern=2\r\n");
}

TEST_F(ModFilesTest, ValuesThatCouldNotBeSetAreRefusedAtOnceDuringAHold) {
    auto hold = m_files.hold(m_game.path());
    struct Case {
        const char* name;
        SettingPairs pairs;
        const char* remove;  // a file taken away first
        std::string error;
    };
    const std::vector<Case> cases = {
        {"a key that would break its line", {{"Fog=1", "0.8"}}, nullptr, "setting \"Fog=1\""},
        {"no settings file", {{"Fog", "0.8"}}, "MistShade.ini", "cannot read MistShade.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.remove) {
            std::filesystem::remove(m_game / c.remove);
        }
        const auto waiting = m_files.set_values(m_game.path(), c.pairs);
        ASSERT_FALSE(waiting);
        EXPECT_TRUE(waiting.error().chain_text().starts_with(c.error))
            << waiting.error().chain_text();
    }
    EXPECT_TRUE(hold.release());  // nothing was kept to set
}

TEST_F(ModFilesTest, AReleaseThatCannotSetTheValuesSaysSoAndLetsGo) {
    auto hold = m_files.hold(m_game.path());
    ASSERT_TRUE(m_files.set_values(m_game.path(), {{"Fog", "0.8"}}));
    std::filesystem::remove(m_game / "MistShade.ini");
    const auto released = hold.release();
    ASSERT_FALSE(released);
    EXPECT_TRUE(released.error().chain_text().starts_with("cannot read MistShade.ini"))
        << released.error().chain_text();

    m_game.write("MistShade.ini", k_settings);
    auto next = m_files.hold(m_game.path());  // free again: this would wait for ever otherwise
    ASSERT_TRUE(next.release());
    EXPECT_EQ(m_game.read("MistShade.ini"), k_settings);
}

}  // namespace
}  // namespace morvathen
