// Runs only under tests/support/with-keyring.sh: a real Secret Service in a private session.
#include "app/account/account_details.hpp"

#include <gtest/gtest.h>

#include "tests/support/keyring_account.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

using test::bodies_sent;
using test::json_route;
using test::k_me_endpoint;

TEST(DetailsLocale, PassesOnlyTwoLowerCaseLetters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fr", "fr"},
        {"de", "de"},
        {"FR", "en"},
        {"fr-FR", "en"},
        {"", "en"},
        {"f", "en"},
        {"f1", "en"},
        {"\xC3\xA9"
         "a",
         "en"},
    };
    for (const auto& [given, sent] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(details_locale(given), sent);
    }
}

class AccountKeyringDetails : public test::KeyringAccountTest {
protected:
    Reply details(std::string locale) { return app.call("account_details", {{"locale", locale}}); }
};

TEST_F(AccountKeyringDetails, PassesTheSitesAnswerThrough) {
    sign_in_locally("Arthas", "tok-d");
    const Json shown = Json::parse(R"({"username": "Arthas", "email": "a@x", "extra": [1, {}]})");
    site.set(k_me_endpoint, json_route(shown, 500));

    const std::vector<std::pair<std::string, std::string>> locales = {
        {"fr", "fr"}, {"FR", "en"}, {"fr-FR", "en"}, {"", "en"}};
    for (const auto& [given, sent] : locales) {
        SCOPED_TRACE(given);
        site.clear_requests();
        const auto answer = details(given);
        ASSERT_THAT(answer, test::IsOk());
        EXPECT_EQ(*answer, shown);
        EXPECT_EQ(bodies_sent(site, k_me_endpoint),
                  std::vector<Json>{(Json{{"token", "tok-d"}, {"locale", sent}})});
    }
}

TEST_F(AccountKeyringDetails, SignedOutAsksNothing) {
    ASSERT_TRUE(store().write("tok-stale"));
    const auto answer = details("en");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, nullptr);
    EXPECT_TRUE(site.requests().empty());
}

TEST_F(AccountKeyringDetails, RefusedTokenSignsOut) {
    sign_in_locally("Arthas", "tok-old");
    set_prefs([](Prefs& p) { p.security = 3; });
    site.set(k_me_endpoint, json_route({{"error", "signedOut"}}, 401));

    const auto answer = details("en");
    ASSERT_THAT(answer, test::IsOk());
    EXPECT_EQ(*answer, nullptr);
    EXPECT_EQ(store().read(), std::nullopt);
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
    EXPECT_EQ(prefs().security, std::nullopt);
    EXPECT_EQ(prefs().account_name, "Arthas");
}

TEST_F(AccountKeyringDetails, MissingTokenSignsOutWithoutAsking) {
    set_prefs([](Prefs& p) { p.signed_in_as = "Arthas"; });
    const auto answer = details("en");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, nullptr);
    EXPECT_TRUE(site.requests().empty());
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
}

TEST_F(AccountKeyringDetails, UnreadableAnswerAndNoConnectionAreErrors) {
    sign_in_locally("Arthas", "tok");
    site.set(k_me_endpoint, {.content_type = "text/html", .body = "<html></html>"});
    auto answer = details("en");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "other|" + app.app().site().host);

    site.stop();
    answer = details("en");
    ASSERT_THAT(answer, test::HasCode("offline"));
    EXPECT_EQ(prefs().signed_in_as, "Arthas");
    EXPECT_EQ(store().read(), "tok");
}

}  // namespace
}  // namespace morvathen
