#include "core/diagnostics/crash_examination.hpp"

#include <gtest/gtest.h>

#include "tests/support/diagnostics_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

using Verdict = ExaminedCrash::Verdict;

TEST(CrashExamination, OursIsScrubbedWithItsDumpOthersAreNot) {
    const test::TempDir game;
    const std::vector<std::string> realms = {"Morvathen"};
    const auto ours = game.write("Errors/ours-error.txt",
                                 "User: alice\r\nRealm: Morvathen [1.2.3.4]\r\n"
                                 "C:\\Users\\alice\\wow\r\n");
    game.write("Errors/ours-error.dmp", std::string(6'000'000, 'd'));
    const auto other =
        game.write("Errors/other-error.txt",
                   "SET realmList logon.other.example\r\nRealm: Icecrown [1.2.3.4]\r\n");

    const auto examined =
        examine_crash({0, "ours-error", ours, game.path() / "Errors/ours-error.dmp"}, game.path(),
                      "morvathen.example", realms);
    EXPECT_EQ(examined.verdict, Verdict::ours);
    EXPECT_EQ(examined.report.name, "ours-error");
    EXPECT_EQ(examined.report.scrubbed_report,
              "User: \r\nRealm: Morvathen [1.2.3.4]\r\nC:\\Users\\***\\wow\r\n");
    EXPECT_EQ(examined.report.dump.base64, std::nullopt);
    EXPECT_EQ(examined.report.dump.size, 6'000'000U);
    EXPECT_EQ(examined.report.large_address_aware, std::nullopt);  // no Wow.exe

    EXPECT_EQ(examine_crash({0, "other-error", other, std::nullopt}, game.path(),
                            "morvathen.example", realms)
                  .verdict,
              Verdict::not_ours);
    EXPECT_EQ(examine_crash({0, "gone-error", game.path() / "Errors/gone-error.txt", std::nullopt},
                            game.path(), "morvathen.example", realms)
                  .verdict,
              Verdict::unreadable);
}

TEST(CrashExamination, HandledCrashesAreLeftOut) {
    const std::vector<CrashCandidate> candidates = {{1, "a-error", "a", std::nullopt},
                                                    {2, "b-error", "b", std::nullopt},
                                                    {3, "c-error", "c", std::nullopt}};
    const auto unhandled = unhandled_crashes(candidates, {{"b-error", 0}, {"c-error", 12}});
    ASSERT_EQ(unhandled.size(), 1U);
    EXPECT_EQ(unhandled[0].name, "a-error");
}

}  // namespace
}  // namespace morvathen
