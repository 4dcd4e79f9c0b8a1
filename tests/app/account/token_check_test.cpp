// Runs only under tests/support/with-keyring.sh: a real Secret Service in a private session.
#include "app/account/token_check.hpp"

#include <gtest/gtest.h>

#include "app/jobs/site_refresh.hpp"
#include "tests/support/keyring_account.hpp"

namespace morvathen {
namespace {

using test::bodies_sent;
using test::json_route;
using test::k_me_endpoint;

class AccountKeyringTokenCheck : public test::KeyringAccountTest {};

TEST_F(AccountKeyringTokenCheck, RefreshAsksWithTheTokenAndTakesChanges) {
    sign_in_locally("arthas", "tok-c");
    set_prefs([](Prefs& p) { p.security = 1; });
    site.set(k_me_endpoint, json_route({{"username", "Arthas"}, {"security", 2}}));

    refresh(app.app());
    EXPECT_EQ(bodies_sent(site, k_me_endpoint), (std::vector<Json>{Json{{"token", "tok-c"}}}));
    EXPECT_EQ(prefs().signed_in_as, "Arthas");
    EXPECT_EQ(prefs().security, 2);
    EXPECT_EQ(prefs().account_name, "arthas");
    EXPECT_EQ(store().read(), "tok-c");
}

TEST_F(AccountKeyringTokenCheck, AnswerWithoutNameOrLevelKeepsTheNameAndClearsTheLevel) {
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) { p.security = 1; });
    site.set(k_me_endpoint, json_route(Json::object()));
    check_token(app.app());
    EXPECT_EQ(prefs().signed_in_as, "Arthas");
    EXPECT_EQ(prefs().security, std::nullopt);
}

TEST_F(AccountKeyringTokenCheck, SignedOutAnswerDeletesTheCredential) {
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) { p.security = 1; });
    site.set(k_me_endpoint, json_route({{"error", "signedOut"}}, 401));
    check_token(app.app());
    EXPECT_EQ(store().read(), std::nullopt);
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
    EXPECT_EQ(prefs().security, std::nullopt);
    EXPECT_EQ(prefs().account_name, "Arthas");
}

TEST_F(AccountKeyringTokenCheck, OtherFailuresChangeNothing) {
    struct Case {
        const char* name;
        std::optional<test::Route> route;  // none: the site is unreachable
    };
    const std::vector<Case> cases = {
        {"HTML page", test::Route{.content_type = "text/html", .body = "<html></html>"}},
        {"other error word", json_route({{"error", "tooMany"}}, 429)},
        {"no connection", std::nullopt},
    };
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) { p.security = 1; });
    const Prefs before = prefs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.route) {
            site.set(k_me_endpoint, *c.route);
        } else {
            site.stop();
        }
        refresh(app.app());
        EXPECT_EQ(prefs(), before);
        EXPECT_EQ(store().read(), "tok");
    }
}

TEST_F(AccountKeyringTokenCheck, MissingTokenSignsOut) {
    set_prefs([](Prefs& p) {
        p.signed_in_as = "Arthas";
        p.security = 2;
    });
    refresh(app.app());
    EXPECT_TRUE(site.requests_to(k_me_endpoint).empty());
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
    EXPECT_EQ(prefs().security, std::nullopt);
}

TEST_F(AccountKeyringTokenCheck, StoredTokenSignsBackIn) {
    ASSERT_TRUE(store().write("tok"));
    site.set(k_me_endpoint, json_route({{"username", "Jaina"}, {"security", 0}}));
    refresh(app.app());
    EXPECT_EQ(prefs().signed_in_as, "Jaina");
    EXPECT_EQ(prefs().security, 0);
}

}  // namespace
}  // namespace morvathen
