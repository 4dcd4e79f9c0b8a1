#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/json.hpp"

namespace morvathen {

// The site's receipt for one spot report.
struct SentReport {
    std::uint64_t id = 0;
    std::uint64_t sent_at = 0;  // seconds since 1970-01-01 UTC

    bool operator==(const SentReport&) const = default;
};

Result<> read_record(const Json& json, SentReport& report);
Json write_record(const SentReport& report);

// The sent-reports store (`reports.json`): spot key to receipt.
using SentReports = std::map<std::string, SentReport>;

// A spot's identity as the store keys it: "2|2026-11-06 18:09:30".
std::string spot_key(std::uint32_t number, std::string_view saved);

// Broken text counts as an empty store.
SentReports sent_reports_from_text(std::string_view text);
std::string sent_reports_text(const SentReports& reports);

}  // namespace morvathen
