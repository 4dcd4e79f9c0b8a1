#include "core/diagnostics/sent_reports.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

TEST(SentReports, KeyAndTextRoundTrip) {
    EXPECT_EQ(spot_key(2, "2026-11-06 18:09:30"), "2|2026-11-06 18:09:30");
    const SentReports reports = {{"2|2026-11-06 18:09:30", {41, 1793984000}}};
    EXPECT_EQ(sent_reports_text(reports),
              "{\n  \"2|2026-11-06 18:09:30\": {\n    \"id\": 41,\n    \"sentAt\": 1793984000\n  "
              "}\n}");
    EXPECT_EQ(sent_reports_from_text(sent_reports_text(reports)), reports);
}

TEST(SentReports, BrokenTextIsAnEmptyStore) {
    for (const char* text : {"", "[]", R"({"k":{"id":1}})", R"({"k":{"id":-1,"sentAt":0}})",
                             R"({"k":{"id":1,"sentAt":2,"sentAt":3}})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(sent_reports_from_text(text).empty());
    }
    EXPECT_EQ(sent_reports_from_text(R"({"k":{"id":1,"sentAt":2,"extra":true}})").size(), 1U);
}

}  // namespace
}  // namespace morvathen
