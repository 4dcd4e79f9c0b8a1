#include <gtest/gtest.h>

#include "app/commands/command_table.hpp"
#include "app/commands/dispatcher.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

using test::HttpsSite;

class NewsCommands : public ::testing::Test {
protected:
    Reply call(std::string_view name, const Json& args = Json::object()) {
        const auto command = table.resolve(name, args);
        if (!command) {
            return std::unexpected(command.error());
        }
        return run_guarded(**command, app.app(), Args(args));
    }

    HttpsSite site;
    test::TestApp app{site.config()};
    CommandTable table = make_command_table();
};

TEST_F(NewsCommands, AnswerTheDocumentAsTheSiteSentIt) {
    struct Case {
        const char* name;
        std::string body;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {"object", R"({"updated": "2026", "announcements": [], "pages": {"changelog": 3}})",
         R"({"updated":"2026","announcements":[],"pages":{"changelog":3}})"},
        {"array", R"([1, "two", {"b": null, "a": 1.5}])", R"([1,"two",{"b":null,"a":1.5}])"},
        {"a member given twice keeps its last value", R"({"a": 1, "a": 2})", R"({"a":2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.set("/patches/launcher/news.json", {.body = c.body});
        const Reply reply = call("news");
        ASSERT_THAT(reply, test::IsOk());
        EXPECT_EQ(dump_compact(*reply), c.answer);
    }
    for (const auto& request : site.requests()) {
        EXPECT_TRUE(request.query.starts_with("t="));
    }
}

TEST_F(NewsCommands, NewsFailsWithTheShortMessage) {
    site.set("/patches/launcher/news.json", {.status = 404, .body = "{}"});
    const Reply missing = call("news");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(
        missing.error().starts_with("other|" + site.base() + "/patches/launcher/news.json?t="))
        << missing.error();
    EXPECT_NE(missing.error().find("404"), std::string::npos) << missing.error();

    site.set("/patches/launcher/news.json", {.body = "<html>"});
    const Reply broken = call("news");
    ASSERT_THAT(broken, test::HasCode("other"));
}

TEST_F(NewsCommands, NewsPageChecksTheKindBeforeAnyRequest) {
    for (const char* kind : {"Changelog", "announcement", "", "changelog "}) {
        SCOPED_TRACE(kind);
        const Reply reply = call("news_page", {{"kind", kind}, {"page", 2}});
        ASSERT_THAT(reply, test::HasCode("other"));
    }
    EXPECT_TRUE(site.requests().empty());
}

TEST_F(NewsCommands, NewsPageAsksForTheKindsNumberedFile) {
    site.set("/patches/launcher/announcements-0.json", {.body = R"({"posts": []})"});
    site.set("/patches/launcher/changelog-4294967295.json",
             {.body = R"({"posts": [{"id": "1"}]})"});
    const Reply first = call("news_page", {{"kind", "announcements"}, {"page", 0}});
    ASSERT_THAT(first, test::IsOk());
    EXPECT_EQ(dump_compact(*first), R"({"posts":[]})");
    const Reply last = call("news_page", {{"kind", "changelog"}, {"page", 4294967295u}});
    ASSERT_THAT(last, test::IsOk());
    EXPECT_EQ(dump_compact(*last), R"({"posts":[{"id":"1"}]})");

    const Reply beyond = call("news_page", {{"kind", "changelog"}, {"page", 7}});
    ASSERT_THAT(beyond, test::HasCode("other"));

    const auto seen = site.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, "/patches/launcher/announcements-0.json");
    EXPECT_EQ(seen[2].path, "/patches/launcher/changelog-7.json");
}

// Through the headless host, as the page would reach the back end.
TEST(HostSite, RefreshesAndFetchesNewsFromTheSite) {
    HttpsSite site;
    site.set("/patches/launcher/launcher.json",
             {.body = R"({"realmlist": "logon.test", "patchesUrl": ")" + site.base() +
                      R"(/patches/", "duskglass": {}, "realms": [{"id": "solo", "name": "Solo",
                      "patches": [], "image": "x"}]})"});
    site.set("/patches/launcher/news.json", {.body = R"(["as", "sent"])"});
    test::HostProcess host(
        {{"MORVATHEN_SITE", site.base()}, {"MORVATHEN_CA_FILE", site.ca_file().string()}});

    const auto before = host.call("status", {{"refresh", false}});
    ASSERT_TRUE(before);
    ASSERT_TRUE(before->contains("ok")) << dump_compact(*before);
    EXPECT_EQ((*before)["ok"]["online"], false);
    EXPECT_EQ((*before)["ok"]["feed"]["realms"].size(), 2u);
    EXPECT_EQ((*before)["ok"]["feed"]["realms"][0]["id"], "morvathen");

    const auto wrong_kind = host.call("news_page", {{"kind", "Changelog"}, {"page", 1}});
    ASSERT_TRUE(wrong_kind);
    EXPECT_EQ((*wrong_kind)["err"], "other|");
    EXPECT_TRUE(site.requests().empty());

    const auto after = host.call("status", {{"refresh", true}});
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["ok"]["online"], true);
    EXPECT_EQ((*after)["ok"]["feed"]["realms"].size(), 1u);
    EXPECT_EQ((*after)["ok"]["feed"]["realms"][0]["id"], "solo");

    const auto news = host.call("news");
    ASSERT_TRUE(news);
    EXPECT_EQ(dump_compact((*news)["ok"]), R"(["as","sent"])");
    EXPECT_EQ(host.finish(), 0);
}

TEST(HostSite, HostileDocumentsAreRefusedAndTheHostLivesOn) {
    HttpsSite site;
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    site.set("/patches/launcher/launcher.json", {.body = deep});
    site.set("/patches/launcher/news.json", {.body = deep});
    site.set("/patches/launcher/changelog-1.json",
             {.body = R"({"\u0000duplicate": ["a"], "a": 1})"});
    test::HostProcess host(
        {{"MORVATHEN_SITE", site.base()}, {"MORVATHEN_CA_FILE", site.ca_file().string()}});

    const auto news = host.call("news");
    ASSERT_TRUE(news);
    ASSERT_TRUE(news->contains("err")) << dump_compact(*news).substr(0, 300);
    const auto error = (*news)["err"].get<std::string>();
    EXPECT_TRUE(error.starts_with("other|")) << error;
    EXPECT_TRUE(error.ends_with(": nested deeper than 512 levels")) << error;

    const auto status = host.call("status", {{"refresh", true}});
    ASSERT_TRUE(status);
    ASSERT_TRUE(status->contains("ok")) << dump_compact(*status).substr(0, 300);

    const auto page = host.call("news_page", {{"kind", "changelog"}, {"page", 1}});
    ASSERT_TRUE(page);
    EXPECT_EQ(dump_compact((*page)["ok"]), R"({"\u0000duplicate":["a"],"a":1})");
    EXPECT_EQ(host.finish(), 0);
}

}  // namespace
}  // namespace morvathen
