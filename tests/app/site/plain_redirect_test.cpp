// No request to the site leaves HTTPS, whatever the site redirects to.
#include <gtest/gtest.h>

#include <functional>

#include "app/account/account_request.hpp"
#include "app/downloads/download.hpp"
#include "app/site/document_fetch.hpp"
#include "app/site/report_post.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/plain_http_site.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

TEST(PlainRedirect, FailsAsATransferErrorAndSendsNothingInTheClear) {
    test::HttpsSite site;
    test::PlainHttpSite plain;
    test::TestApp app(site.config());
    const auto redirect = [&](const std::string& path) {
        site.set(path, {.status = 302, .headers = {{"Location", plain.base() + path}}});
    };
    const auto text = [](const auto& outcome) {
        return outcome ? std::string("ok") : outcome.error().full_text();
    };
    struct Case {
        const char* name;
        std::function<std::string()> run;
        std::string error_start;
    };
    const std::vector<Case> cases = {
        {"document",
         [&] {
             redirect("/patches/launcher/news.json");
             return text(
                 site::fetch_document(site.config(), site.base() + "/patches/launcher/news.json"));
         },
         "other|"},
        {"download",
         [&] {
             redirect("/patches/patch-Z.MPQ");
             return text(download(site.config(),
                                  {.url = site.base() + "/patches/patch-Z.MPQ",
                                   .destination = app.temp() / "dl/patch-Z.MPQ",
                                   .size = 10,
                                   .sha256 = "00",
                                   .step = "patch",
                                   .name = "patch-Z.MPQ"},
                                  {}));
         },
         "other|"},
        {"problem report",
         [&] {
             redirect("/api/launcher/reports");
             return text(site::post_report(site.config(), "/api/launcher/reports",
                                           Json{{"message", "m"}}, site::ReportKind::problem));
         },
         ""},
        {"crash report",
         [&] {
             redirect("/api/launcher/crashes");
             return text(site::post_report(site.config(), "/api/launcher/crashes",
                                           Json{{"text", "t"}}, site::ReportKind::crash));
         },
         ""},
        {"account request",
         [&] {
             redirect(std::string(k_login_path));
             return text(account_request(site.config(), k_login_path,
                                         Json{{"username", "a"}, {"password", "p"}}));
         },
         "other|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string outcome = c.run();
        EXPECT_NE(outcome, "ok");
        EXPECT_TRUE(outcome.starts_with(c.error_start)) << outcome;
        EXPECT_EQ(plain.requests(), 0) << outcome;
    }
}

}  // namespace
}  // namespace morvathen
