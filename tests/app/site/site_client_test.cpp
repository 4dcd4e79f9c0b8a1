#include "app/site/site_client.hpp"

#include <gtest/gtest.h>

#include "app/site/document_fetch.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::site {
namespace {

using test::HttpsSite;
using test::Route;

std::string error_text(const Error& error) {
    return error.chain_text();
}

TEST(CacheBusting, AppendsTheSecondsAsPlainText) {
    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string url = cache_busted("https://site.test/a.json?x=1");
    const auto after = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string prefix = "https://site.test/a.json?x=1?t=";
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    const auto seconds = std::stoll(url.substr(prefix.size()));
    EXPECT_GE(seconds, before.time_since_epoch().count());
    EXPECT_LE(seconds, after.time_since_epoch().count());
}

TEST(DocumentFetch, SendsTheUserAgentAndTheCacheBustingQueryAndNoCookies) {
    HttpsSite site;
    site.set("/doc.json", {.body = R"({"a": [1, 2]})", .headers = {{"Set-Cookie", "k=v; Path=/"}}});
    for (int i = 0; i < 2; ++i) {
        const auto document = fetch_document(site.config(), site.base() + "/doc.json");
        ASSERT_TRUE(document) << error_text(document.error());
        EXPECT_EQ(dump_compact(*document), R"({"a":[1,2]})");
    }
    const auto seen = site.requests();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& request : seen) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.header("User-Agent"), "MorvathenLauncher/0.1.0");
        EXPECT_TRUE(request.query.starts_with("t=")) << request.query;
        EXPECT_FALSE(request.header("Cookie"));
    }
}

TEST(DocumentFetch, FailsOnBadAnswers) {
    HttpsSite site;
    site.set("/missing.json", {.status = 404, .pattern_size = 64u << 20});
    site.set("/broken.json", {.status = 500, .body = R"({"fine": true})"});
    site.set("/text.json", {.content_type = "text/html", .body = "<html>hello</html>"});
    site.set("/cut.json", {.body = R"({"long": "abcdefghijklmnopqrstuvwxyz"})", .cut_after = 10});
    struct Case {
        const char* path;
        const char* message_part;
        bool offline;
    };
    const std::vector<Case> cases = {
        {"/missing.json", "404", false},
        {"/broken.json", "500", false},
        {"/text.json", "parse error", false},
        {"/cut.json", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto document = fetch_document(site.config(), site.base() + c.path);
        ASSERT_FALSE(document);
        const Error& error = document.error();
        EXPECT_TRUE(error.outermost().message.starts_with(site.base() + c.path + "?t="))
            << error_text(error);
        EXPECT_NE(error.outermost().message.find(c.message_part), std::string::npos)
            << error_text(error);
        EXPECT_EQ(error.full_text() == "offline|", c.offline) << error.full_text();
    }
    // The error status ended the request before its body: far less than the 64 MiB was sent.
    EXPECT_LT(site.bytes_sent("/missing.json"), 16u << 20);
}

TEST(DocumentFetch, BoundsTheBodyAtThirtyTwoMebibytes) {
    HttpsSite site;
    site.set("/announced.json", {.pattern_size = k_document_max_bytes + 1});
    const auto announced = fetch_document(site.config(), site.base() + "/announced.json");
    ASSERT_FALSE(announced);
    EXPECT_NE(announced.error().outermost().message.find("larger than 33554432 bytes"),
              std::string::npos)
        << error_text(announced.error());
    // Refused on its announced length, before its body.
    EXPECT_LT(site.bytes_sent("/announced.json"), 16u << 20);

    // A body with no announced length is counted as it comes; a smaller bound here keeps the
    // test within the document time limit on a loaded machine.
    constexpr std::size_t bound = std::size_t{1} << 20;
    site.set("/stream.json", {.pattern_size = 256u << 20, .chunked = true});
    const auto streamed = fetch_document(site.config(), site.base() + "/stream.json", bound);
    ASSERT_FALSE(streamed);
    EXPECT_NE(streamed.error().outermost().message.find("larger than 1048576 bytes"),
              std::string::npos)
        << error_text(streamed.error());
    // The stream was abandoned soon after the bound instead of being read to its end.
    EXPECT_LT(site.bytes_sent("/stream.json"), 16u * bound);
}

TEST(DocumentFetch, FollowsUpToTenRedirects) {
    HttpsSite site;
    for (int i = 0; i < 11; ++i) {
        site.set("/hop" + std::to_string(i),
                 {.status = 302,
                  .headers = {{"Location", site.base() + "/hop" + std::to_string(i + 1)}}});
    }
    site.set("/hop11", {.body = "11"});
    site.set("/start", {.status = 301, .headers = {{"Location", site.base() + "/hop2"}}});

    // /start then /hop2 to /hop11: ten redirects.
    const auto ten = fetch_document(site.config(), site.base() + "/start");
    ASSERT_TRUE(ten) << error_text(ten.error());
    EXPECT_EQ(*ten, 11);
    for (const auto& request : site.requests()) {
        EXPECT_EQ(request.header("User-Agent"), "MorvathenLauncher/0.1.0");
    }

    const auto eleven = fetch_document(site.config(), site.base() + "/hop0");
    ASSERT_THAT(eleven, test::HasCode("offline"));
    EXPECT_NE(error_text(eleven.error()).find("redirect"), std::string::npos)
        << error_text(eleven.error());
}

TEST(DocumentFetch, RefusesAnUntrustedCertificateAndAMissingServer) {
    HttpsSite site;
    site.set("/doc.json", {.body = "1"});
    const auto untrusted = fetch_document(make_site_config(site.base()), site.base() + "/doc.json");
    ASSERT_THAT(untrusted, test::HasCode("offline"));
    EXPECT_TRUE(site.requests().empty());

    const std::string gone = site.base();
    site.stop();
    const auto refused = fetch_document(site.config(), gone + "/doc.json");
    ASSERT_THAT(refused, test::HasCode("offline"));
    EXPECT_TRUE(refused.error().short_text().starts_with("other|" + gone + "/doc.json?t="))
        << refused.error().short_text();
}

// The site's range answers, through the request setup a download builds on.
TEST(TestSite, AnswersRangesLikeARealServer) {
    HttpsSite site;
    site.set("/file.bin", {.content_type = "application/octet-stream", .pattern_size = 50});
    site.set("/plain.bin", {.content_type = "application/octet-stream",
                            .pattern_size = 50,
                            .ranges = test::RangeMode::ignore});
    struct Case {
        const char* path;
        const char* range;
        long status;
        std::string body;
        const char* content_range;
    };
    const std::vector<Case> cases = {
        {"/file.bin", "bytes=10-19", 206, test::pattern_bytes(10, 10), "bytes 10-19/50"},
        {"/file.bin", "bytes=40-", 206, test::pattern_bytes(40, 10), "bytes 40-49/50"},
        {"/file.bin", "bytes=45-99", 206, test::pattern_bytes(45, 5), "bytes 45-49/50"},
        {"/file.bin", "bytes=-5", 206, test::pattern_bytes(45, 5), "bytes 45-49/50"},
        {"/file.bin", "bytes=50-", 416, "", "bytes */50"},
        {"/plain.bin", "bytes=10-19", 200, test::pattern_bytes(0, 50), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.range);
        auto request =
            SiteRequest::open(site.config(), site.base() + c.path, RequestKind::download);
        ASSERT_TRUE(request);
        request->add_header(std::string("Range: ") + c.range);
        std::string body;
        request->on_body([&](std::string_view chunk) -> Result<> {
            body += chunk;
            return {};
        });
        const auto status = request->perform();
        ASSERT_TRUE(status) << error_text(status.error());
        EXPECT_EQ(*status, c.status);
        EXPECT_EQ(body, c.body);
        curl_header* header = nullptr;
        const bool has_range = curl_easy_header(request->handle(), "Content-Range", 0, CURLH_HEADER,
                                                -1, &header) == CURLHE_OK;
        EXPECT_EQ(has_range, c.content_range != nullptr);
        if (has_range && c.content_range) {
            EXPECT_STREQ(header->value, c.content_range);
        }
    }
}

TEST(SiteRequest, HandsASinkFailureBackUnchanged) {
    HttpsSite site;
    site.set("/file.bin", {.pattern_size = 1u << 20});
    auto request =
        SiteRequest::open(site.config(), site.base() + "/file.bin", RequestKind::download);
    ASSERT_TRUE(request);
    request->on_body([](std::string_view) -> Result<> { return fail_coded("paused"); });
    const auto status = request->perform();
    ASSERT_THAT(status, test::HasCode("paused"));
}

}  // namespace
}  // namespace morvathen::site
