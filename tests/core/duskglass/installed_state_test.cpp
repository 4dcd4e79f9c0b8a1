#include "core/duskglass/installed_state.hpp"

#include <gtest/gtest.h>

#include "tests/support/duskglass_folder.hpp"

namespace morvathen::duskglass {
namespace {

std::optional<std::string> installed_text(const test::DuskglassFolder& game) {
    const auto version = installed_version(game.path());
    return version ? std::optional(mod_version_text(*version)) : std::nullopt;
}

TEST(InstalledState, NeedsBothLibraries) {
    test::DuskglassFolder game;
    EXPECT_EQ(installed_text(game), std::nullopt);
    game.write("MistShade.dll", test::library_with_version(0, 7, 0, 0));
    EXPECT_EQ(installed_text(game), std::nullopt);
    game.write("version.dll", "proxy");
    EXPECT_EQ(installed_text(game), "0.7.0");
}

TEST(InstalledState, FallsBackToTheVersionFileThenZero) {
    test::DuskglassFolder game;
    game.write("version.dll", "proxy");
    game.write("MistShade.dll", "no version block here");
    EXPECT_EQ(installed_text(game), "0.0.0");
    game.write("Morvathen/duskglass.txt", "0.6.2");
    EXPECT_EQ(installed_text(game), "0.6.2");
    game.write("MistShade.dll", test::library_with_version(0, 7, 1, 0));
    EXPECT_EQ(installed_text(game), "0.7.1");
    game.write("MistShade.dll", test::library_with_version(0, 0, 0, 0));
    game.write("Morvathen/duskglass.txt", "garbage");
    EXPECT_EQ(installed_text(game), "0.0.0");
}

TEST(InstalledState, HoldIsAReadableVersion) {
    test::DuskglassFolder game;
    EXPECT_EQ(hold_version(game.path()), std::nullopt);
    game.write("Morvathen/hold.txt", "0.7.1");
    EXPECT_EQ(hold_version(game.path()), parse_mod_version("0.7.1"));
    game.write("Morvathen/hold.txt", "not a version");
    EXPECT_EQ(hold_version(game.path()), std::nullopt);
}

}  // namespace
}  // namespace morvathen::duskglass
