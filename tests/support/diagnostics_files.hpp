#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <time.h>

namespace morvathen::test {

// Seconds since 1970-01-01 UTC of a UTC date and time.
inline std::int64_t utc_seconds(int year, unsigned month, unsigned day, int hour, int minute,
                                int second) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return (date + hours{hour} + minutes{minute} + seconds{second}).time_since_epoch().count();
}

inline void set_modified(const std::filesystem::path& file, std::int64_t unix_seconds) {
    using namespace std::chrono;
    const sys_seconds when{seconds{unix_seconds}};
    std::filesystem::last_write_time(file, file_clock::from_sys(when));
}

inline std::int64_t now_seconds() {
    using namespace std::chrono;
    return floor<seconds>(system_clock::now()).time_since_epoch().count();
}

// Sets TZ for the life of the object, then puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone() {
        if (m_old) {
            ::setenv("TZ", m_old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

}  // namespace morvathen::test
