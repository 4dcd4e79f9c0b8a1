#include "core/diagnostics/local_date_time.hpp"

#include <algorithm>

namespace morvathen {

namespace {

// Reads `min_digits` to `max_digits` decimal digits from the front of `text`.
std::optional<int> take_number(std::string_view& text, std::size_t min_digits,
                               std::size_t max_digits) {
    std::size_t count = 0;
    int value = 0;
    while (count < max_digits && count < text.size() && text[count] >= '0' && text[count] <= '9') {
        value = value * 10 + (text[count] - '0');
        ++count;
    }
    if (count < min_digits) {
        return std::nullopt;
    }
    text.remove_prefix(count);
    return value;
}

bool take_char(std::string_view& text, char expected) {
    if (text.empty() || text.front() != expected) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    constexpr int k_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : k_days[month - 1];
}

}  // namespace

std::optional<LocalDateTime> parse_saved_time(std::string_view text) {
    LocalDateTime time;
    const auto year = take_number(text, 4, 4);
    if (!year || !take_char(text, '-')) {
        return std::nullopt;
    }
    const auto month = take_number(text, 1, 2);
    if (!month || !take_char(text, '-')) {
        return std::nullopt;
    }
    const auto day = take_number(text, 1, 2);
    if (!day || !take_char(text, ' ')) {
        return std::nullopt;
    }
    const auto hour = take_number(text, 1, 2);
    if (!hour || !take_char(text, ':')) {
        return std::nullopt;
    }
    const auto minute = take_number(text, 1, 2);
    if (!minute || !take_char(text, ':')) {
        return std::nullopt;
    }
    const auto second = take_number(text, 1, 2);
    if (!second || !text.empty()) {
        return std::nullopt;
    }
    time = {*year, *month, *day, *hour, *minute, *second};
    if (time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > days_in_month(time.year, time.month) || time.hour > 23 || time.minute > 59 ||
        time.second > 59) {
        return std::nullopt;
    }
    return time;
}

std::optional<std::int64_t> saved_time_instant(std::string_view saved,
                                               const LocalTimeRules& rules) {
    const auto local = parse_saved_time(saved);
    if (!local) {
        return std::nullopt;
    }
    const auto instants = rules(*local);
    if (instants.empty()) {
        return std::nullopt;
    }
    return *std::min_element(instants.begin(), instants.end());
}

}  // namespace morvathen
