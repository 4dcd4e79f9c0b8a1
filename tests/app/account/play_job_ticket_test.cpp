// The ticket through the whole play job: the site, the Secret Service, a started runner that
// notes its environment, and a typer that records instead of typing. Runs only under
// tests/support/with-keyring.sh.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/jobs/hand_offs.hpp"
#include "core/game_folder/realm_files.hpp"
#include "tests/support/autologin_cases.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/files_holding.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/play_ticket_fixture.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using test::bodies_sent;
using test::json_route;
using test::k_me_endpoint;
using test::k_ticket_endpoint;
using test::read_file;
using test::write_file;

using Calls = std::vector<test::RecordingTyper::Call>;

class PlayKeyring : public test::PlayTicketTest {
protected:
    void SetUp() override {
        PlayTicketTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The game's runner notes the variable and the preferences as the game would find them.
        const fs::path runner = app.temp() / "runner.sh";
        write_file(runner, "#!/bin/sh\ncp '" + app.state().prefs_path().string() + "' '" +
                               prefs_at_start().string() +
                               "'\nprintf '%s' \"${MORVATHEN_AUTOLOGIN-unset}\" > '" +
                               note().string() + ".tmp'\nmv '" + note().string() + ".tmp' '" +
                               note().string() + "'\n");
        fs::permissions(runner, fs::perms::owner_all);
        set_prefs([&](Prefs& p) { p.start_with = runner.string(); });
    }

    fs::path note() { return app.temp() / "autologin"; }
    fs::path prefs_at_start() { return app.temp() / "prefs-at-start"; }

    // A checking client in `folder`, chosen as the game, with the mod at `mod` when given.
    void use_game(const test::DuskglassFolder& folder, std::optional<std::string> mod) {
        test::make_client(folder.path());
        if (mod) {
            folder.install_mod(*mod);
        }
        set_prefs([&](Prefs& p) { p.game_dir = folder.path().string(); });
    }

    // Plays, waits for the runner's note and answers it; the game counts as ended afterwards
    // so that the next play may run its steps.
    std::string play_and_read_note() {
        fs::remove(note());
        const auto reply = app.call("play", Json{{"launch", true}});
        EXPECT_THAT(reply, test::IsOk());
        EXPECT_TRUE(test::wait_until([&] { return fs::exists(note()); })) << log();
        app.state().running.store(false);
        return read_file(note());
    }

    // The tickets handed to the typer, once `count` of them arrived or `limit` passed: the
    // game's own thread hands them over.
    Calls typed(std::size_t count,
                std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        // The caller compares what arrived: its failure shows the calls seen.
        (void)test::wait_until([&] { return typer.calls().size() >= count; }, limit);
        return typer.calls();
    }
    // What was typed once the hand-offs of the plays so far have ended: play begins its
    // hand-off before it answers, so a ticket typed by mistake shows here.
    Calls typed_by_now() {
        EXPECT_TRUE(hand_offs().wait_idle(std::chrono::seconds(30))) << "a hand-off still runs";
        return typer.calls();
    }
};

TEST_F(PlayKeyring, AutoLoginOffAsksNoTicketAndWritesTheAccountName) {
    test::DuskglassFolder game;
    use_game(game, "0.7.1");
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) {
        p.auto_login = false;
        p.account_name = "Jaina";
    });

    EXPECT_EQ(play_and_read_note(), "unset");
    EXPECT_TRUE(site.requests_to(k_ticket_endpoint).empty());
    EXPECT_NE(read_file(config_path(game.path())).find("SET accountName \"Jaina\""),
              std::string::npos);
    EXPECT_EQ(typed_by_now(), Calls{});
}

TEST_F(PlayKeyring, TheGameGetsTheVariableOrTheTicketIsTyped) {
    const auto cases = test::autologin_cases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::DuskglassFolder game;
        use_game(game, c.mod);
        sign_in_locally(c.signed_in_as, "tok-" + std::to_string(&c - cases.data()));
        site.set(k_me_endpoint, json_route({{"username", c.signed_in_as}}));
        const auto typed_before = typer.calls().size();

        const std::string seen = play_and_read_note();
        EXPECT_EQ(bodies_sent(site, k_ticket_endpoint).back(), (Json{{"token", *store().read()}}));
        if (c.variable) {
            EXPECT_EQ(seen, c.signed_in_as + "\tTCK-1");
            EXPECT_EQ(typed_by_now().size(), typed_before) << "nothing is typed";
        } else {
            EXPECT_EQ(seen, "unset");
            const auto calls = typed(typed_before + 1);
            ASSERT_EQ(calls.size(), typed_before + 1);
            EXPECT_EQ(calls.back().ticket, "TCK-1");
            EXPECT_NE(calls.back().process_id, 0u);
        }
    }
}

// "Close after play" closes the window as soon as play answers: the shells then wait for the
// hand-off before the process exits.
TEST_F(PlayKeyring, TheTicketHandOffOutlivesThePlayAnswer) {
    test::DuskglassFolder game;
    use_game(game, std::nullopt);
    sign_in_locally("Arthas", "tok");
    typer.hold();
    const std::shared_ptr<void> release_at_end(nullptr, [this](void*) { typer.release(); });
    EXPECT_EQ(play_and_read_note(), "unset");
    ASSERT_EQ(typed(1).size(), 1u) << log();
    EXPECT_FALSE(hand_offs().wait_idle(std::chrono::milliseconds(200)))
        << "the typing is still under way";
    typer.release();
    EXPECT_TRUE(hand_offs().wait_idle(std::chrono::seconds(30))) << log();
}

TEST_F(PlayKeyring, AnswerWithoutTicketStillStartsTheGame) {
    test::DuskglassFolder game;
    use_game(game, "0.7.1");
    sign_in_locally("Arthas", "tok");
    site.set(k_ticket_endpoint, json_route({{"username", "Arthas"}}));

    EXPECT_EQ(play_and_read_note(), "unset");
    const auto text = log();
    EXPECT_NE(text.find(" no launcher ticket: other|no ticket\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" game started\n"), std::string::npos);
    EXPECT_EQ(typed_by_now(), Calls{});
    EXPECT_EQ(prefs().signed_in_as, "Arthas");
}

TEST_F(PlayKeyring, ChangedSecurityIsSavedBeforeTheGameStarts) {
    test::DuskglassFolder game;
    use_game(game, "0.7.1");
    sign_in_locally("Arthas", "tok");
    set_prefs([](Prefs& p) { p.security = 1; });
    site.set(k_me_endpoint, json_route({{"username", "Arthas"}, {"security", 1}}));
    site.set(k_ticket_endpoint,
             json_route({{"username", "Arthas"}, {"ticket", "T"}, {"security", 3}}));

    play_and_read_note();
    EXPECT_EQ(prefs_from_file_text(read_file(prefs_at_start())).security, 3);
}

TEST_F(PlayKeyring, TokenReachesNoFileAndNoLogLineAfterSignInAndPlay) {
    constexpr const char* token = "secret-token-5c2e81d0";
    constexpr const char* password = "pass-word-93af";
    site.set(test::k_login_endpoint, json_route({{"token", token}, {"username", "Arthas"}}));
    site.set(k_me_endpoint, json_route({{"username", "Arthas"}}));
    test::DuskglassFolder game;
    use_game(game, "0.7.1");

    ASSERT_TRUE(app.call("account_login",
                         {{"username", "Arthas"}, {"password", password}, {"code", nullptr}}));
    EXPECT_EQ(play_and_read_note(), "Arthas\tTCK-1");
    ASSERT_EQ(store().read(), token);

    const std::string log_text = log();
    for (const std::string secret : {token, password}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(log_text.find(secret), std::string::npos);
        EXPECT_EQ(test::files_holding(app.temp().path(), secret), std::vector<fs::path>{});
        EXPECT_EQ(test::files_holding(game.path(), secret), std::vector<fs::path>{});
        for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            if (const char* folder = std::getenv(variable)) {
                EXPECT_EQ(test::files_holding(folder, secret), std::vector<fs::path>{}) << variable;
            }
        }
    }
    // Neither is the one-time ticket written anywhere but the game's environment.
    EXPECT_EQ(log_text.find("TCK-1"), std::string::npos);
    EXPECT_EQ(test::files_holding(game.path(), "TCK-1"), std::vector<fs::path>{});
}

// The ticket is asked for only once the runner is known to start the game: a runner that
// cannot does not spend it.
TEST_F(PlayKeyring, ARunnerThatCannotStartTheGameSpendsNoTicket) {
    test::DuskglassFolder game;
    use_game(game, "0.7.1");
    sign_in_locally("Arthas", "tok");
    // A 32-bit Wow.exe, and a Wine laid out as Debian's without its 32-bit loader.
    std::string pe32(256, '\0');
    pe32.replace(0, 2, "MZ");
    pe32[60] = 64;
    pe32.replace(64, 6, std::string("PE\0\0\x4C\x01", 6));
    write_file(game.path() / "Wow.exe", pe32);
    const fs::path wine = app.temp() / "wine/bin/wine";
    write_file(wine, "#!/bin/sh\n");
    fs::permissions(wine, fs::perms::owner_all);
    write_file(app.temp() / "wine/lib/wine/wine64", std::string("\x7f"
                                                                "ELF\x02\x01\x01",
                                                                7));
    struct Case {
        const char* name;
        fs::path start_with;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"no such program", app.temp() / "no-such-wine", "noRunner|"},
        {"a Wine without 32-bit support", wine, "noWine32|" + wine.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_prefs([&](Prefs& p) { p.start_with = c.start_with.string(); });
        const auto reply = app.call("play", Json{{"launch", true}});
        ASSERT_FALSE(reply);
        EXPECT_EQ(reply.error(), c.failure);
        EXPECT_TRUE(site.requests_to(k_ticket_endpoint).empty()) << "the ticket was spent";
        EXPECT_FALSE(fs::exists(note()));
    }
}

}  // namespace
}  // namespace morvathen
