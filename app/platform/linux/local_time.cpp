#include "app/platform/local_time.hpp"

#include <time.h>

#include <algorithm>
#include <array>

namespace morvathen::platform {

namespace {

struct tm to_tm(const LocalDateTime& local) {
    struct tm fields {};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    return fields;
}

bool same_clock(const struct tm& a, const struct tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

std::vector<std::int64_t> local_time_instants(const LocalDateTime& local) {
    // localtime_r need not look at TZ again by itself.
    tzset();
    const struct tm wanted = to_tm(local);
    struct tm as_utc = wanted;
    const time_t guess = timegm(&as_utc);
    // Every offset in force within a day of the time: a clock change near it shows up as a
    // second offset, and each offset gives one candidate that must read back as the same clock.
    constexpr time_t k_day = 24 * 60 * 60;
    std::vector<std::int64_t> instants;
    for (const time_t probe : std::array<time_t, 3>{guess - k_day, guess, guess + k_day}) {
        struct tm probe_fields {};
        if (localtime_r(&probe, &probe_fields) == nullptr) {
            continue;
        }
        const time_t candidate = guess - probe_fields.tm_gmtoff;
        struct tm back {};
        if (localtime_r(&candidate, &back) != nullptr && same_clock(back, wanted)) {
            instants.push_back(static_cast<std::int64_t>(candidate));
        }
    }
    std::sort(instants.begin(), instants.end());
    instants.erase(std::unique(instants.begin(), instants.end()), instants.end());
    return instants;
}

}  // namespace morvathen::platform
