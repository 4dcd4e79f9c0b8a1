// The keyring suites run only under tests/support/with-keyring.sh, the other one only under
// tests/support/without-secret-service.sh.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/account/play_ticket.hpp"
#include "app/jobs/site_refresh.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/files_holding.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/keyring_account.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

using test::files_holding;
using test::json_route;

using Paths = std::vector<std::filesystem::path>;

constexpr const char* k_token = "secret-token-7f3e9a1c";
constexpr const char* k_password = "pass-word-b41d";

class AccountKeyringSecrecy : public test::KeyringAccountTest {};

TEST_F(AccountKeyringSecrecy, TokenReachesNoFileAndNoLogLine) {
    site.set(test::k_login_endpoint, json_route({{"token", k_token}, {"username", "Arthas"}}));
    site.set(test::k_me_endpoint, json_route({{"username", "Arthas"}, {"security", 1}}));
    site.set(test::k_ticket_endpoint, json_route({{"username", "Arthas"}, {"ticket", "T-1"}}));

    test::DuskglassFolder game;
    game.install_mod("0.7.1");
    test::DuskglassFolder plain_game;
    set_prefs([&](Prefs& p) { p.game_dir = game.path().string(); });

    ASSERT_TRUE(app.call("account_login",
                         {{"username", "Arthas"}, {"password", k_password}, {"code", nullptr}}));
    refresh(app.app());
    ASSERT_TRUE(app.call("account_details", {{"locale", "en"}}));
    const auto by_variable = prepare_play_ticket(app.app(), game.path());
    ASSERT_TRUE(by_variable);
    ASSERT_TRUE(by_variable->autologin);
    const auto by_typing = prepare_play_ticket(app.app(), plain_game.path());
    ASSERT_TRUE(by_typing);
    ASSERT_TRUE(by_typing->to_type);
    ASSERT_EQ(store().read(), k_token);
    ASSERT_EQ(prefs().signed_in_as, "Arthas");

    const std::string log_text = log();
    EXPECT_NE(log_text.find("signed in"), std::string::npos);
    for (const std::string secret : {k_token, k_password, "T-1"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(log_text.find(secret), std::string::npos);
        EXPECT_EQ(files_holding(app.temp().path(), secret), Paths{});
        EXPECT_EQ(files_holding(game.path(), secret), Paths{});
        EXPECT_EQ(files_holding(plain_game.path(), secret), Paths{});
        for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            if (const char* folder = std::getenv(variable)) {
                EXPECT_EQ(files_holding(folder, secret), Paths{}) << variable;
            }
        }
    }
}

TEST_F(AccountKeyringSecrecy, HostSignsInAndOut) {
    site.set(test::k_login_endpoint,
             json_route({{"token", k_token}, {"username", "Arthas"}, {"security", 2}}));
    site.set(test::k_me_endpoint, json_route({{"username", "Arthas"}, {"email", "a@x"}}));
    site.set(test::k_logout_endpoint, json_route(Json::object()));
    test::HostProcess host(
        {{"MORVATHEN_SITE", site.base()}, {"MORVATHEN_CA_FILE", site.ca_file().string()}});

    const auto signed_in = host.call(
        "account_login", {{"username", " Arthas "}, {"password", k_password}, {"code", "  "}});
    ASSERT_TRUE(signed_in);
    ASSERT_TRUE(signed_in->contains("ok")) << dump_compact(*signed_in);
    EXPECT_EQ((*signed_in)["ok"]["prefs"]["signedInAs"], "Arthas");
    EXPECT_EQ((*signed_in)["ok"]["prefs"]["security"], 2);
    EXPECT_EQ(store().read(), k_token);

    const auto details = host.call("account_details", {{"locale", "fr"}});
    ASSERT_TRUE(details);
    EXPECT_EQ((*details)["ok"]["email"], "a@x");
    EXPECT_EQ(test::bodies_sent(site, test::k_me_endpoint).back(),
              (Json{{"token", k_token}, {"locale", "fr"}}));

    const auto signed_out = host.call("account_logout");
    ASSERT_TRUE(signed_out);
    EXPECT_EQ((*signed_out)["ok"]["prefs"]["signedInAs"], nullptr);
    EXPECT_EQ((*signed_out)["ok"]["prefs"]["accountName"], "Arthas");
    EXPECT_EQ(store().read(), std::nullopt);
    EXPECT_EQ(host.finish(), 0);
    EXPECT_EQ(files_holding(host.home(), k_token), Paths{});
    EXPECT_EQ(files_holding(host.home(), k_password), Paths{});
}

TEST(AccountNoSecretService, SignInFailsAndStoresNothing) {
    if (!test::running_under_secret_service("none")) {
        GTEST_SKIP() << "needs tests/support/without-secret-service.sh";
    }
    test::HttpsSite site;
    site.set(test::k_login_endpoint, json_route({{"token", k_token}, {"username", "Arthas"}}));
    test::TestApp app(site.config(), Platform{.credentials = platform::make_credential_store()});
    const Prefs before = app.state().prefs();

    const auto answer =
        app.call("account_login", {{"username", "Arthas"}, {"password", "pw"}, {"code", nullptr}});
    ASSERT_THAT(answer, test::HasCode("other", "credential manager"));
    EXPECT_EQ(app.state().prefs(), before);
    EXPECT_EQ(app.app().platform().credentials->read(), std::nullopt);
    EXPECT_EQ(files_holding(app.temp().path(), k_token), Paths{});
}

}  // namespace
}  // namespace morvathen
