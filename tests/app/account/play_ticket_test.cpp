// The keyring suite runs only under tests/support/with-keyring.sh.
#include "app/account/play_ticket.hpp"

#include <gtest/gtest.h>

#include "core/game_folder/realm_files.hpp"
#include "tests/support/autologin_cases.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/keyring_account.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

using test::bodies_sent;
using test::json_route;
using test::k_ticket_endpoint;

class AccountKeyringPlayTicket : public test::KeyringAccountTest {
protected:
    std::string config_text() { return test::read_file(config_path(game.path())); }
    Result<PlayTicket> prepare() { return prepare_play_ticket(app.app(), game.path()); }

    test::DuskglassFolder game;
};

TEST_F(AccountKeyringPlayTicket, WithoutAutoLoginAsksNothingAndWritesTheAccountName) {
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) {
        p.auto_login = false;
        p.account_name = "Jaina";
    });
    const auto ticket = prepare();
    ASSERT_THAT(ticket, test::IsOk());
    EXPECT_EQ(ticket->autologin, std::nullopt);
    EXPECT_EQ(ticket->to_type, std::nullopt);
    EXPECT_TRUE(site.requests().empty());
    EXPECT_NE(config_text().find("SET accountName \"Jaina\""), std::string::npos) << config_text();
}

TEST_F(AccountKeyringPlayTicket, SignedOutAsksNothing) {
    ASSERT_TRUE(store().write("tok"));
    set_prefs([](Prefs& p) { p.account_name = "Jaina"; });
    const auto ticket = prepare();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->to_type, std::nullopt);
    EXPECT_TRUE(site.requests().empty());
    EXPECT_NE(config_text().find("SET accountName \"Jaina\""), std::string::npos);
}

TEST_F(AccountKeyringPlayTicket, TheVariableNeedsAPlainNameAndARecentMod) {
    const auto cases = test::autologin_cases();
    site.set(k_ticket_endpoint, json_route({{"username", "SiteName"}, {"ticket", "TCK-1"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::DuskglassFolder folder;
        if (c.mod) {
            folder.install_mod(*c.mod);
        }
        sign_in_locally(c.signed_in_as, "tok-p");
        site.clear_requests();

        const auto ticket = prepare_play_ticket(app.app(), folder.path());
        ASSERT_THAT(ticket, test::IsOk());
        EXPECT_EQ(bodies_sent(site, k_ticket_endpoint),
                  (std::vector<Json>{Json{{"token", "tok-p"}}}));
        if (c.variable) {
            EXPECT_EQ(ticket->autologin, c.signed_in_as + "\tTCK-1");
            EXPECT_EQ(ticket->to_type, std::nullopt);
        } else {
            EXPECT_EQ(ticket->autologin, std::nullopt);
            EXPECT_EQ(ticket->to_type, "TCK-1");
        }
        // The client's login screen shows the name as the site spells it.
        EXPECT_NE(test::read_file(config_path(folder.path())).find("SET accountName \"SiteName\""),
                  std::string::npos);
    }
}

TEST_F(AccountKeyringPlayTicket, ChangedSecurityIsSaved) {
    game.install_mod("0.7.1");
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) { p.security = 1; });
    site.set(k_ticket_endpoint,
             json_route({{"username", "Arthas"}, {"ticket", "T"}, {"security", 3}}));
    ASSERT_TRUE(prepare());
    EXPECT_EQ(prefs_from_file_text(test::read_file(app.state().prefs_path())).security, 3);

    site.set(k_ticket_endpoint, json_route({{"username", "Arthas"}, {"ticket", "T"}}));
    ASSERT_TRUE(prepare());
    EXPECT_EQ(prefs_from_file_text(test::read_file(app.state().prefs_path())).security,
              std::nullopt);
}

TEST_F(AccountKeyringPlayTicket, FailuresStartWithoutTicket) {
    struct Case {
        const char* name;
        std::optional<test::Route> route;  // none: no connection
        std::string logged;
        bool signs_out;
    };
    const std::string host = app.app().site().host;
    const std::vector<Case> cases = {
        {"no ticket", json_route({{"username", "Arthas"}}), "other|no ticket", false},
        {"no account", json_route({{"ticket", "T"}}), "other|no account", false},
        {"HTML page", test::Route{.status = 503, .content_type = "text/html", .body = "<p/>"},
         "other|" + host, false},
        {"too many", json_route({{"error", "tooMany"}}, 429), "tooMany|", false},
        {"signed out by the site", json_route({{"error", "signedOut"}}, 401), "signedOut|", true},
        {"no connection", std::nullopt, "offline|", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sign_in_locally("Arthas", "tok");
        set_prefs([](Prefs& p) {
            p.account_name = "Typed";
            p.security = 2;
        });
        std::filesystem::remove(config_path(game.path()));
        if (c.route) {
            site.set(k_ticket_endpoint, *c.route);
        } else {
            site.stop();
        }

        const auto ticket = prepare();
        ASSERT_THAT(ticket, test::IsOk());
        EXPECT_EQ(ticket->autologin, std::nullopt);
        EXPECT_EQ(ticket->to_type, std::nullopt);
        EXPECT_NE(log().find(" no launcher ticket: " + c.logged + "\n"), std::string::npos)
            << log();
        EXPECT_NE(config_text().find("SET accountName \"Typed\""), std::string::npos);
        const auto kept = [&](std::string value) {
            return c.signs_out ? std::nullopt : std::optional(value);
        };
        EXPECT_EQ(prefs().signed_in_as, kept("Arthas"));
        EXPECT_EQ(store().read(), kept("tok"));
        EXPECT_EQ(prefs().security, 2);
    }
}

// The refresh of this play heard nothing from the site: the game starts at once without a ticket
// rather than after a second time limit.
TEST_F(AccountKeyringPlayTicket, ASiteThatDidNotAnswerTheRefreshIsNotAskedAgain) {
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) { p.account_name = "Typed"; });
    app.state().update_site([](SiteData& data) { data.silent = true; });
    const auto ticket = prepare();
    ASSERT_THAT(ticket, test::IsOk());
    EXPECT_EQ(ticket->to_type, std::nullopt);
    EXPECT_TRUE(site.requests().empty());
    EXPECT_NE(log().find(" no launcher ticket: offline|\n"), std::string::npos) << log();
    EXPECT_EQ(prefs().signed_in_as, "Arthas");
}

TEST_F(AccountKeyringPlayTicket, MissingTokenSignsOutWithoutAsking) {
    set_prefs([](Prefs& p) { p.signed_in_as = "Arthas"; });
    const auto ticket = prepare();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->to_type, std::nullopt);
    EXPECT_TRUE(site.requests().empty());
    EXPECT_EQ(prefs().signed_in_as, std::nullopt);
    EXPECT_NE(log().find(" no launcher ticket: signedOut|\n"), std::string::npos);
}

TEST_F(AccountKeyringPlayTicket, UnwritableConfigurationFailsThePreparation) {
    sign_in_locally("Arthas", "tok");
    site.set(k_ticket_endpoint, json_route({{"username", "Arthas"}, {"ticket", "T"}}));
    // A folder where the configuration file should be.
    std::filesystem::create_directories(config_path(game.path()));
    EXPECT_FALSE(prepare());
}

TEST(HandTicket, TypesOnlyATicketTheEnvironmentCouldNotCarry) {
    auto typer = std::make_unique<test::RecordingTyper>();
    const auto& typed = *typer;
    test::TestApp app(make_site_config("https://morvathen.example"),
                      Platform{.typer = std::move(typer)});

    hand_ticket_to_game(app.app(), 41, PlayTicket{});
    hand_ticket_to_game(app.app(), 42, PlayTicket{.autologin = "A\tT", .to_type = std::nullopt});
    EXPECT_TRUE(typed.calls().empty());

    hand_ticket_to_game(app.app(), 43, PlayTicket{.autologin = std::nullopt, .to_type = "T-9"});
    EXPECT_EQ(typed.calls(), (std::vector<test::RecordingTyper::Call>{{43, "T-9"}}));
}

}  // namespace
}  // namespace morvathen
