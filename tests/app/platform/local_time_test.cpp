#include "app/platform/local_time.hpp"

#include <gtest/gtest.h>

#include "tests/support/diagnostics_files.hpp"

namespace morvathen {
namespace {

using test::ScopedTimeZone;
using test::utc_seconds;

struct ZoneCase {
    const char* name;
    const char* zone;
    LocalDateTime local;
    std::vector<std::int64_t> instants;
};

TEST(LocalTimeInstants, FollowTheZoneRulesOfTheDate) {
    const std::vector<ZoneCase> cases = {
        {"utc", "UTC", {2026, 11, 6, 18, 9, 30}, {utc_seconds(2026, 11, 6, 18, 9, 30)}},
        {"paris in winter",
         "Europe/Paris",
         {2026, 11, 6, 18, 9, 30},
         {utc_seconds(2026, 11, 6, 17, 9, 30)}},
        {"paris in summer",
         "Europe/Paris",
         {2026, 7, 1, 12, 0, 0},
         {utc_seconds(2026, 7, 1, 10, 0, 0)}},
        {"paris skipped hour", "Europe/Paris", {2026, 3, 29, 2, 30, 0}, {}},
        {"paris repeated hour",
         "Europe/Paris",
         {2026, 10, 25, 2, 30, 0},
         {utc_seconds(2026, 10, 25, 0, 30, 0), utc_seconds(2026, 10, 25, 1, 30, 0)}},
        {"paris just after the gap",
         "Europe/Paris",
         {2026, 3, 29, 3, 0, 0},
         {utc_seconds(2026, 3, 29, 1, 0, 0)}},
        {"new york skipped hour", "America/New_York", {2026, 3, 8, 2, 15, 0}, {}},
        {"tokyo without daylight saving",
         "Asia/Tokyo",
         {2026, 11, 6, 18, 9, 30},
         {utc_seconds(2026, 11, 6, 9, 9, 30)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedTimeZone zone(c.zone);
        EXPECT_EQ(platform::local_time_instants(c.local), c.instants);
    }
}

TEST(LocalTimeInstants, RepeatedHourStandsForItsEarlierInstant) {
    const ScopedTimeZone zone("Europe/Paris");
    EXPECT_EQ(saved_time_instant("2026-10-25 02:30:00", platform::local_time_instants),
              utc_seconds(2026, 10, 25, 0, 30, 0));
    EXPECT_EQ(saved_time_instant("2026-03-29 02:30:00", platform::local_time_instants),
              std::nullopt);
}

}  // namespace
}  // namespace morvathen
