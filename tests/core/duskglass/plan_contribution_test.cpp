#include "core/duskglass/plan_contribution.hpp"

#include <gtest/gtest.h>

#include "tests/support/duskglass_folder.hpp"
#include "tests/support/step_kind_printer.hpp"

namespace morvathen::duskglass {
namespace {

DuskglassFeed release(const char* version) {
    DuskglassFeed feed;
    feed.version = version;
    feed.size = 1400000;
    return feed;
}

std::optional<ModVersion> v(const char* text) {
    return parse_mod_version(text).value();
}

const ModStep k_setup{StepKind::setup, "Duskglass", 0, std::nullopt, std::nullopt};

ModStep install(std::optional<std::string> from, const char* to) {
    return {StepKind::duskglass, "Duskglass", 1400000, std::move(from), to};
}

TEST(PlanContribution, FollowsTheRules) {
    struct Case {
        const char* name;
        bool wants_mod;
        ModFacts facts;
        std::optional<DuskglassFeed> release;
        bool reinstall;
        std::vector<ModStep> expected;
    };
    const ModFacts missing{std::nullopt, std::nullopt, false};
    const ModFacts at_070{v("0.7.0"), std::nullopt, true};
    const ModFacts at_070_held_071{v("0.7.0"), v("0.7.1"), true};
    const ModFacts at_071_without_data{v("0.7.1"), std::nullopt, false};
    const Case cases[] = {
        {"player does not want the mod", false, missing, release("0.7.1"), true, {}},
        {"no release, not installed", true, missing, std::nullopt, false, {}},
        {"no release, reinstall requested", true, at_070, std::nullopt, true, {}},
        {"no release, data missing: setup alone",
         true,
         at_071_without_data,
         std::nullopt,
         false,
         {k_setup}},
        {"first install",
         true,
         missing,
         release("0.7.1"),
         false,
         {install(std::nullopt, "0.7.1"), k_setup}},
        {"unparsable release, not installed", true, missing, release("latest"), false, {}},
        {"unparsable release, installed", true, at_070, release("latest"), false, {}},
        {"unparsable release, reinstall on an installed mod",
         true,
         at_070,
         release("latest"),
         true,
         {install("0.7.0", "latest"), k_setup}},
        {"unparsable release, reinstall without the mod",
         true,
         missing,
         release("latest"),
         true,
         {}},
        {"same version: nothing", true, at_070, release("0.7.0"), false, {}},
        {"older release: nothing", true, at_070, release("0.6.9"), false, {}},
        {"newer release",
         true,
         at_070,
         release("0.7.1"),
         false,
         {install("0.7.0", "0.7.1"), k_setup}},
        {"release equal to the hold", true, at_070_held_071, release("0.7.1"), false, {}},
        {"release newer than the hold",
         true,
         at_070_held_071,
         release("0.7.2"),
         false,
         {install("0.7.0", "0.7.2"), k_setup}},
        {"reinstall despite the hold",
         true,
         at_070_held_071,
         release("0.7.1"),
         true,
         {install("0.7.0", "0.7.1"), k_setup}},
        {"reinstall of the current version",
         true,
         at_070,
         release("0.7.0"),
         true,
         {install("0.7.0", "0.7.0"), k_setup}},
        {"version written as published",
         true,
         missing,
         release(" 0.7 "),
         false,
         {install(std::nullopt, " 0.7 "), k_setup}},
        {"current but data missing: setup alone",
         true,
         at_071_without_data,
         release("0.7.1"),
         false,
         {k_setup}},
        {"data missing without the mod: nothing", true, missing, std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plan_contribution(c.wants_mod, c.facts, c.release, c.reinstall), c.expected);
    }
}

TEST(PlanContribution, ReadsTheGameFolder) {
    test::DuskglassFolder game;
    game.install_mod("0.7.0");
    game.write("Morvathen/hold.txt", "0.7.1");
    EXPECT_EQ(plan_contribution(true, game.path(), release("0.7.1"), false),
              std::vector<ModStep>{k_setup});
    game.write("lampdata.bin", "l");
    game.write("liquiddata.bin", "w");
    EXPECT_TRUE(plan_contribution(true, game.path(), release("0.7.1"), false).empty());
    EXPECT_EQ(plan_contribution(true, game.path(), release("0.7.2"), false),
              (std::vector<ModStep>{install("0.7.0", "0.7.2"), k_setup}));

    const ModFacts facts = read_mod_facts(game.path());
    EXPECT_EQ(facts.installed, v("0.7.0"));
    EXPECT_EQ(facts.hold, v("0.7.1"));
    EXPECT_TRUE(facts.data_files_present);
}

// The plan sees the mod as present once a release is known or it is installed, whether or not
// the player wants it; its steps only when the player does.
TEST(PlanContribution, ModPlanOfAGameFolder) {
    test::DuskglassFolder game;
    Prefs prefs;
    prefs.duskglass = false;
    EXPECT_EQ(mod_plan(prefs, game.path(), std::nullopt, false).present, false);
    const auto known = mod_plan(prefs, game.path(), release("0.7.1"), false);
    EXPECT_TRUE(known.present);
    EXPECT_TRUE(known.steps.empty());

    game.install_mod("0.7.0");
    prefs.duskglass = true;
    const auto installed = mod_plan(prefs, game.path(), std::nullopt, false);
    EXPECT_TRUE(installed.present);
    EXPECT_EQ(installed.steps, std::vector<ModStep>{k_setup});
    EXPECT_EQ(mod_plan(prefs, game.path(), release("0.7.1"), false).steps,
              (std::vector<ModStep>{install("0.7.0", "0.7.1"), k_setup}));
}

}  // namespace
}  // namespace morvathen::duskglass
