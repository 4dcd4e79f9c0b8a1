#include "core/duskglass/sync_switches.hpp"

#include <gtest/gtest.h>

#include "app/platform/files.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::duskglass {
namespace {

struct SaveRecorder {
    std::vector<Prefs> saved;
    bool fail = false;
    SavePrefs save() {
        return [this](const Prefs& prefs) -> Result<> {
            if (fail) {
                return fail_message("cannot write prefs.json");
            }
            saved.push_back(prefs);
            return {};
        };
    }
};

TEST(SyncSwitches, NothingWithoutTheMod) {
    test::DuskglassFolder game;
    game.write("MistShade.ini", "[MistShade]\r\n");
    SaveRecorder recorder;
    Prefs prefs;
    prefs.pending_preset = "performance";
    ASSERT_TRUE(write_switches_after_sync(game.path(), prefs, FirstInstall::yes, recorder.save(),
                                          platform::replace_file_durably));
    EXPECT_EQ(game.read("MistShade.ini"), "[MistShade]\r\n");
    EXPECT_TRUE(recorder.saved.empty());
}

TEST(SyncSwitches, PlainGameFollowsThePreference) {
    test::DuskglassFolder game;
    game.install_mod("0.7.0", "[MistShade]\r\nEnable=0\r\nPlainGame=0\r\n");
    SaveRecorder recorder;
    Prefs prefs;
    prefs.duskglass = false;
    prefs.pending_preset = "performance";  // not a first install: left alone
    ASSERT_TRUE(write_switches_after_sync(game.path(), prefs, FirstInstall::no, recorder.save(),
                                          platform::replace_file_durably));
    EXPECT_EQ(game.read("MistShade.ini"), "[MistShade]\r\nEnable=1\r\nPlainGame=1\r\n");
    EXPECT_TRUE(recorder.saved.empty());

    prefs.duskglass = true;
    ASSERT_TRUE(write_switches_after_sync(game.path(), prefs, FirstInstall::no, recorder.save(),
                                          platform::replace_file_durably));
    EXPECT_EQ(game.read("MistShade.ini"), "[MistShade]\r\nEnable=1\r\nPlainGame=0\r\n");
}

TEST(SyncSwitches, AChangeOfTheChoiceWritesTheSwitchesOfAnInstalledMod) {
    test::DuskglassFolder installed;
    installed.install_mod("0.7.0");
    test::DuskglassFolder bare;
    Prefs on;
    Prefs off;
    off.duskglass = false;
    Prefs other_realm = on;
    other_realm.realm = "coldspire";
    const SettingPairs plain = {{"Enable", "1"}, {"PlainGame", "1"}};
    const SettingPairs modded = {{"Enable", "1"}, {"PlainGame", "0"}};
    struct Case {
        const char* name;
        const test::DuskglassFolder& game;
        const Prefs& before;
        const Prefs& after;
        std::optional<SettingPairs> expected;
    };
    for (const Case& row : {
             Case{"switched off", installed, on, off, plain},
             Case{"switched on", installed, off, on, modded},
             Case{"choice unchanged", installed, on, other_realm, std::nullopt},
             Case{"same choice sent again", installed, off, off, std::nullopt},
             Case{"mod not installed", bare, on, off, std::nullopt},
         }) {
        EXPECT_EQ(switches_for_change(row.game.path(), row.before, row.after), row.expected)
            << row.name;
    }
}

TEST(SyncSwitches, FirstInstallAppliesAndClearsThePendingPreset) {
    test::DuskglassFolder game;
    game.install_mod("0.7.0", "[MistShade]\r\nQuality=3\r\n");
    SaveRecorder recorder;
    Prefs prefs;
    prefs.pending_preset = "balanced";
    ASSERT_TRUE(write_switches_after_sync(game.path(), prefs, FirstInstall::yes, recorder.save(),
                                          platform::replace_file_durably));
    EXPECT_EQ(game.read("MistShade.ini"),
              "[MistShade]\r\nQuality=2\r\nEnable=1\r\nPlainGame=0\r\nEffectLight=1\r\n"
              "FarClipMax=1100\r\nLampCount=24\r\nLampShadows=0.6\r\nPuddles=0.5\r\nRelief=0\r\n"
              "ReliefModels=0\r\nShaftRange=170\r\nWaterMemory=1\r\nWindowLight=2.63\r\n");
    ASSERT_EQ(recorder.saved.size(), 1u);
    EXPECT_EQ(recorder.saved[0].pending_preset, std::nullopt);
}

TEST(SyncSwitches, FailuresFailTheJob) {
    test::DuskglassFolder game;
    game.install_mod("0.7.0");
    SaveRecorder recorder;
    recorder.fail = true;
    Prefs prefs;
    prefs.pending_preset = "ultra";
    const auto unsaved = write_switches_after_sync(game.path(), prefs, FirstInstall::yes,
                                                   recorder.save(), platform::replace_file_durably);
    ASSERT_THAT(unsaved, test::HasCode("other", "cannot write prefs.json"));

    std::filesystem::remove(game / "MistShade.ini");
    const auto unset = write_switches_after_sync(game.path(), prefs, FirstInstall::no,
                                                 recorder.save(), platform::replace_file_durably);
    ASSERT_FALSE(unset);
    EXPECT_EQ(unset.error().outermost().message, "cannot read MistShade.ini");
}

}  // namespace
}  // namespace morvathen::duskglass
