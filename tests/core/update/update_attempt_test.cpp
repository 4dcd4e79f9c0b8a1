// What a start makes of the record of the launcher's last update.
#include "core/update/update_attempt.hpp"

#include <gtest/gtest.h>

#include "tests/support/result_matchers.hpp"

namespace morvathen::update {
namespace {

TEST(UpdateAttempt, StartJudgesTheInstallItFinds) {
    struct Case {
        std::string name;
        UpdateAttempt found;
        std::string running;
        UpdateAttempt expected;
    };
    const std::vector<Case> cases = {
        {"nothing recorded", {}, "0.1.40", {}},
        {"the installed version runs", {.installing = "0.2.0"}, "0.2.0", {}},
        {"a later one runs", {.installing = "0.2.0"}, "0.3.0", {}},
        {"the same version, written otherwise", {.installing = "0.2"}, "0.2.0", {}},
        {"the old one still runs", {.installing = "0.2.0"}, "0.1.40", {.failed = "0.2.0"}},
        {"a new failure replaces an old one",
         {.installing = "0.3.0", .failed = "0.2.0"},
         "0.1.40",
         {.failed = "0.3.0"}},
        {"a success keeps the old failure",
         {.installing = "0.3.0", .failed = "0.2.0"},
         "0.3.0",
         {.failed = "0.2.0"}},
        {"a failure alone stays", {.failed = "0.2.0"}, "0.1.40", {.failed = "0.2.0"}},
        {"an installing text that is no version",
         {.installing = "next"},
         "0.1.40",
         {.failed = "next"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settled = settled_attempt(c.found, c.running);
        EXPECT_EQ(settled.installing, c.expected.installing);
        EXPECT_EQ(settled.failed, c.expected.failed);
    }
}

TEST(UpdateAttempt, OnlyTheFailedVersionIsHeldBack) {
    const UpdateAttempt attempt{.failed = "0.2.0"};
    EXPECT_TRUE(has_failed(attempt, "0.2.0"));
    EXPECT_TRUE(has_failed(attempt, "0.2"));
    EXPECT_FALSE(has_failed(attempt, "0.2.1"));
    EXPECT_FALSE(has_failed(attempt, "0.1.50"));
    EXPECT_FALSE(has_failed(UpdateAttempt{}, "0.2.0"));
}

TEST(UpdateAttempt, RecordReadsWhatItWrites) {
    const UpdateAttempt attempt{.installing = "0.3.0", .failed = "0.2.0"};
    const auto read = read_record_text<UpdateAttempt>(dump_pretty(write_record(attempt)));
    ASSERT_THAT(read, test::IsOk());
    EXPECT_EQ(read->installing, attempt.installing);
    EXPECT_EQ(read->failed, attempt.failed);
    EXPECT_FALSE(read_record_text<UpdateAttempt>(R"({"failed": 2})"));
}

}  // namespace
}  // namespace morvathen::update
