#include "app/platform/local_time.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

namespace morvathen::platform {

namespace {

// FILETIME counts 100 ns from 1601.
constexpr std::int64_t k_epoch_seconds = 11644473600;
constexpr std::int64_t k_ticks_per_second = 10000000;

std::optional<SYSTEMTIME> system_time(std::int64_t seconds) {
    const std::int64_t ticks = (seconds + k_epoch_seconds) * k_ticks_per_second;
    if (ticks < 0) {
        return std::nullopt;
    }
    FILETIME file{.dwLowDateTime = static_cast<DWORD>(ticks & 0xffffffff),
                  .dwHighDateTime = static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME time{};
    if (!FileTimeToSystemTime(&file, &time)) {
        return std::nullopt;
    }
    return time;
}

std::optional<std::int64_t> seconds_of(const SYSTEMTIME& time) {
    FILETIME file{};
    if (!SystemTimeToFileTime(&time, &file)) {
        return std::nullopt;
    }
    const auto ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
    return ticks / k_ticks_per_second - k_epoch_seconds;
}

// The wall clock at an instant, under the zone's rules for that instant's year.
std::optional<SYSTEMTIME> local_clock(const DYNAMIC_TIME_ZONE_INFORMATION& zone,
                                      std::int64_t instant) {
    const auto utc = system_time(instant);
    SYSTEMTIME local{};
    if (!utc || !SystemTimeToTzSpecificLocalTimeEx(&zone, &*utc, &local)) {
        return std::nullopt;
    }
    return local;
}

bool same_clock(const SYSTEMTIME& time, const LocalDateTime& wanted) {
    return time.wYear == wanted.year && time.wMonth == wanted.month && time.wDay == wanted.day &&
           time.wHour == wanted.hour && time.wMinute == wanted.minute &&
           time.wSecond == wanted.second;
}

}  // namespace

std::vector<std::int64_t> local_time_instants(const LocalDateTime& local) {
    if (local.year < 1601 || local.year > 30000) {
        return {};
    }
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) {
        return {};
    }
    SYSTEMTIME as_utc{};
    as_utc.wYear = static_cast<WORD>(local.year);
    as_utc.wMonth = static_cast<WORD>(local.month);
    as_utc.wDay = static_cast<WORD>(local.day);
    as_utc.wHour = static_cast<WORD>(local.hour);
    as_utc.wMinute = static_cast<WORD>(local.minute);
    as_utc.wSecond = static_cast<WORD>(local.second);
    const auto guess = seconds_of(as_utc);
    if (!guess) {
        return {};
    }
    // Every offset in force within a day of the time: a clock change near it shows up as a
    // second offset, and each offset gives one candidate that must read back as the same clock.
    constexpr std::int64_t k_day = 24 * 60 * 60;
    std::vector<std::int64_t> instants;
    for (const std::int64_t probe : std::array{*guess - k_day, *guess, *guess + k_day}) {
        const auto probe_clock = local_clock(zone, probe);
        const auto probe_local = probe_clock ? seconds_of(*probe_clock) : std::nullopt;
        if (!probe_local) {
            continue;
        }
        const std::int64_t candidate = *guess - (*probe_local - probe);
        const auto back = local_clock(zone, candidate);
        if (back && same_clock(*back, local)) {
            instants.push_back(candidate);
        }
    }
    std::sort(instants.begin(), instants.end());
    instants.erase(std::unique(instants.begin(), instants.end()), instants.end());
    return instants;
}

}  // namespace morvathen::platform
