#include "core/diagnostics/sent_reports.hpp"

#include "core/basics/record_fields.hpp"

namespace morvathen {

namespace {

constexpr RecordFields k_sent_report_fields{
    required_field("id", &SentReport::id),
    required_field("sentAt", &SentReport::sent_at),
};
static_assert(k_sent_report_fields.size() == k_member_count<SentReport>);

}  // namespace

Result<> read_record(const Json& json, SentReport& report) {
    return k_sent_report_fields.read(json, report);
}

Json write_record(const SentReport& report) {
    return k_sent_report_fields.write(report);
}

std::string spot_key(std::uint32_t number, std::string_view saved) {
    return std::to_string(number) + "|" + std::string(saved);
}

SentReports sent_reports_from_text(std::string_view text) {
    auto json = parse_json(text);
    SentReports reports;
    if (!json || !read_value(*json, reports)) {
        return {};
    }
    return reports;
}

std::string sent_reports_text(const SentReports& reports) {
    return dump_pretty(write_value(reports));
}

}  // namespace morvathen
