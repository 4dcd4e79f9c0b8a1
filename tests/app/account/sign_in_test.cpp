// Runs only under tests/support/with-keyring.sh: a real Secret Service in a private session.
#include "app/account/sign_in.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform/device_name.hpp"
#include "tests/support/keyring_account.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

using test::bodies_sent;
using test::json_route;
using test::k_login_endpoint;
using test::k_logout_endpoint;

class AccountKeyringSignIn : public test::KeyringAccountTest {
protected:
    Reply login(std::string username, std::string password, Json code = nullptr) {
        return app.call("account_login",
                        {{"username", username}, {"password", password}, {"code", code}});
    }
};

TEST_F(AccountKeyringSignIn, SignInSendsTheFormAndKeepsTheToken) {
    site.set(
        k_login_endpoint,
        json_route(
            {{"token", "tok-1"}, {"username", "Arthas"}, {"security", 2}, {"ticket", "ignored"}}));
    const auto answer = login("  Arthas\xC2\xA0\t", " pass word ", "  ");
    ASSERT_THAT(answer, test::IsOk());

    const auto sent = bodies_sent(site, k_login_endpoint);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Json{{"username", "Arthas"},
                             {"password", " pass word "},
                             {"code", nullptr},
                             {"device", platform::device_name()}}));
    EXPECT_EQ(site.requests_to(k_login_endpoint)[0].header("Content-Type"), "application/json");

    EXPECT_EQ(store().read(), "tok-1");
    EXPECT_EQ(prefs().account_name, "Arthas");
    EXPECT_EQ(prefs().signed_in_as, "Arthas");
    EXPECT_EQ(prefs().security, 2);
    EXPECT_EQ((*answer)["prefs"]["signedInAs"], "Arthas");
    EXPECT_EQ((*answer)["prefs"]["security"], 2);
    EXPECT_NE(log().find(" signed in\n"), std::string::npos);
}

TEST_F(AccountKeyringSignIn, SignInSendsTheCodeAndTheDeviceName) {
    struct Case {
        const char* name;
        Json code;
        Json sent;
    };
    const std::vector<Case> cases = {
        {"null", nullptr, nullptr},
        {"only spaces", " \t ", nullptr},
        {"empty", "", nullptr},
        {"a code, unchanged", " 123456", " 123456"},
    };
    site.set(k_login_endpoint, json_route({{"token", "t"}}));
    ASSERT_EQ(setenv("COMPUTERNAME", "GAMING-PC", 1), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.clear_requests();
        ASSERT_TRUE(login("a", "b", c.code));
        const auto sent = bodies_sent(site, k_login_endpoint);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["code"], c.sent);
        EXPECT_EQ(sent[0]["device"], "GAMING-PC");
    }
    unsetenv("COMPUTERNAME");
}

TEST_F(AccountKeyringSignIn, SignInWithoutUsernameTakesTheTrimmedTypedName) {
    site.set(k_login_endpoint, json_route({{"token", "tok"}}));
    ASSERT_TRUE(login(" Jaina ", "pw"));
    EXPECT_EQ(prefs().signed_in_as, "Jaina");
    EXPECT_EQ(prefs().account_name, "Jaina");
    EXPECT_EQ(prefs().security, std::nullopt);
}

TEST_F(AccountKeyringSignIn, FailedSignInStoresNothing) {
    const std::string host = app.app().site().host;
    struct Case {
        const char* name;
        test::Route route;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"401 with an Answer", json_route({{"error", "invalidCredentials"}}, 401),
         "invalidCredentials|"},
        {"code required", json_route({{"error", "totpRequired"}}, 400), "totpRequired|"},
        {"too many from this address", json_route({{"error", "tooManyAttemptsIp"}}, 429),
         "tooManyAttemptsIp|"},
        {"HTML error page",
         {.status = 502, .content_type = "text/html", .body = "<html>Bad Gateway</html>"},
         "other|" + host},
        {"HTML with status 200",
         {.content_type = "text/html", .body = "<p>hi</p>"},
         "other|" + host},
        {"empty body", {.body = ""}, "other|" + host},
        {"empty error word", json_route({{"error", ""}}), "other|"},
        {"unknown error word", json_route({{"error", "accountBanned"}}), "other|accountBanned"},
        {"error beside a token", json_route({{"token", "t"}, {"error", "signedOut"}}),
         "signedOut|"},
        {"security 300", json_route({{"token", "t"}, {"security", 300}}), "other|" + host},
        {"security -1", json_route({{"token", "t"}, {"security", -1}}), "other|" + host},
        {"security 1.5", json_route({{"token", "t"}, {"security", 1.5}}), "other|" + host},
        {"token given twice", {.body = R"({"token": "a", "token": "b"})"}, "other|" + host},
        {"no token", json_route({{"username", "Arthas"}}), "other|no token"},
        {"redirect to plain HTTP",
         {.status = 307, .headers = {{"Location", "http://127.0.0.1:1/api/launcher/login"}}},
         "other|" + host},
    };
    ASSERT_TRUE(store().write("earlier"));
    const Prefs before = prefs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.set(k_login_endpoint, c.route);
        const auto answer = login("Arthas", "pw");
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error(), c.error);
        EXPECT_EQ(store().read(), "earlier");
        EXPECT_EQ(prefs(), before);
    }
    EXPECT_EQ(log().find("signed in"), std::string::npos);
}

TEST_F(AccountKeyringSignIn, TokenTooLongForTheStoreFailsTheSignIn) {
    site.set(k_login_endpoint, json_route({{"token", std::string(1281, 'x')}}));
    const auto answer = login("Arthas", "pw");
    ASSERT_THAT(answer, test::HasCode("other", "credential manager"));
    EXPECT_EQ(store().read(), std::nullopt);
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);

    site.set(k_login_endpoint, json_route({{"token", std::string(1280, 'x')}}));
    ASSERT_TRUE(login("Arthas", "pw"));
    EXPECT_EQ(store().read(), std::string(1280, 'x'));
}

TEST_F(AccountKeyringSignIn, SignInWithoutConnectionIsOffline) {
    site.stop();
    const auto answer = login("Arthas", "pw");
    ASSERT_THAT(answer, test::HasCode("offline"));
    EXPECT_EQ(store().read(), std::nullopt);
}

TEST_F(AccountKeyringSignIn, SignOutTellsTheSiteAndForgetsTheToken) {
    site.set(k_login_endpoint, json_route({{"token", "tok-9"}, {"username", "Arthas"}}));
    site.set(k_logout_endpoint, json_route({{"error", "whatever"}}, 500));
    ASSERT_TRUE(login("Arthas", "pw"));

    const auto answer = app.call("account_logout");
    ASSERT_THAT(answer, test::IsOk());
    EXPECT_EQ(bodies_sent(site, k_logout_endpoint), (std::vector<Json>{Json{{"token", "tok-9"}}}));
    EXPECT_EQ(store().read(), std::nullopt);
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
    EXPECT_EQ(prefs().security, std::nullopt);
    EXPECT_EQ(prefs().account_name, "Arthas");
    EXPECT_EQ((*answer)["prefs"]["signedInAs"], nullptr);
    EXPECT_NE(log().find(" signed out\n"), std::string::npos);
}

TEST_F(AccountKeyringSignIn, SignOutWithoutConnectionStillSignsOut) {
    site.set(k_login_endpoint, json_route({{"token", "tok"}, {"security", 1}}));
    ASSERT_TRUE(login("Arthas", "pw"));
    site.stop();

    ASSERT_TRUE(app.call("account_logout"));
    EXPECT_EQ(store().read(), std::nullopt);
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
    EXPECT_EQ(prefs().security, std::nullopt);
}

TEST_F(AccountKeyringSignIn, SignOutWithoutTokenAsksNothing) {
    set_prefs([](Prefs& p) { p.signed_in_as = "Arthas"; });
    ASSERT_TRUE(app.call("account_logout"));
    EXPECT_TRUE(site.requests().empty());
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
}

}  // namespace
}  // namespace morvathen
