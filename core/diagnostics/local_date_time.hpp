#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace morvathen {

// A date and time on a wall clock, without a time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDateTime&) const = default;
};

// Reads "year-month-day hour:minute:second" (24-hour clock) as the mod writes a spot's time;
// anything else, or a date that does not exist, gives none.
std::optional<LocalDateTime> parse_saved_time(std::string_view text);

// The instants, in seconds since 1970-01-01 UTC, that a local time stands for under this
// computer's time-zone rules: none inside a gap skipped by a clock change, two inside the hour
// repeated when daylight saving ends, one otherwise. Injected so that the rules stay outside.
using LocalTimeRules = std::function<std::vector<std::int64_t>(const LocalDateTime&)>;

// The one instant of a spot's saved text. In the repeated hour it is the earlier instant (the
// first pass, still on daylight-saving time): the text cannot say which pass the player saw, and
// the earlier one keeps the answer stable.
std::optional<std::int64_t> saved_time_instant(std::string_view saved, const LocalTimeRules& rules);

}  // namespace morvathen
