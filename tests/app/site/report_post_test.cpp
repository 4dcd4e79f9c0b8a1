#include "app/site/report_post.hpp"

#include <gtest/gtest.h>

#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::site {
namespace {

using test::HttpsSite;

TEST(ReportPost, TurnsTheSitesAnswerIntoAnIdOrACode) {
    struct Case {
        const char* name;
        test::Route route;
        std::optional<std::uint64_t> id;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"created with a number", {.status = 201, .body = R"({"id": 17})"}, 17, ""},
        {"id as text", {.status = 200, .body = R"({"id": "17"})"}, std::nullopt, "reportFailed|"},
        {"negative id", {.status = 200, .body = R"({"id": -1})"}, std::nullopt, "reportFailed|"},
        {"success without JSON", {.status = 200, .body = "ok"}, std::nullopt, "reportFailed|"},
        {"too many", {.status = 429, .body = R"({"error": "tooMany"})"}, std::nullopt, "tooMany|"},
        {"message too short",
         {.status = 400, .body = R"({"error": "messageTooShort"})"},
         std::nullopt,
         "messageTooShort|"},
        {"other word",
         {.status = 400, .body = R"({"error": "TooMany"})"},
         std::nullopt,
         "reportFailed|400"},
        {"bad gateway page",
         {.status = 502, .content_type = "text/html", .body = "<html>Bad gateway</html>"},
         std::nullopt,
         "reportFailed|502"},
    };
    HttpsSite site;
    const Json body = {{"message", "the lamp flickers"}, {"zone", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.set("/api/launcher/reports", c.route);
        site.clear_requests();
        const auto id =
            post_report(site.config(), "/api/launcher/reports", body, ReportKind::problem);
        if (c.id) {
            ASSERT_THAT(id, test::IsOk());
            EXPECT_EQ(*id, *c.id);
        } else {
            ASSERT_FALSE(id);
            EXPECT_EQ(id.error().full_text(), c.error);
        }
        const auto seen = site.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].path, "/api/launcher/reports");
        EXPECT_EQ(seen[0].query, "");
        EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
        EXPECT_EQ(seen[0].header("User-Agent"), "MorvathenLauncher/0.1.0");
        EXPECT_EQ(parse_json(seen[0].body).value_or(nullptr), body);
    }
}

TEST(ReportPost, IsOfflineWithoutAServer) {
    SiteConfig config;
    {
        HttpsSite site;
        config = site.config();
    }
    for (const auto kind : {ReportKind::problem, ReportKind::crash}) {
        const auto id = post_report(config, "/api/launcher/crashes", Json::object(), kind);
        ASSERT_THAT(id, test::HasCode("offline"));
    }
}

}  // namespace
}  // namespace morvathen::site
