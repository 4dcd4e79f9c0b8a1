#include "core/diagnostics/sent_reports.hpp"

namespace morvathen {

Result<> read_record(const Json& json, SentReport& report) {
    return RecordReader(json).required("id", report.id).required("sentAt", report.sent_at).finish();
}

Json write_record(const SentReport& report) {
    Json json = Json::object();
    json["id"] = report.id;
    json["sentAt"] = report.sent_at;
    return json;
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
