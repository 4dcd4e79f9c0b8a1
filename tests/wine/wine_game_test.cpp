// The play job through real Wine: the Windows stand-ins of tests/wine/ started by the system's
// Wine in a prefix made once per run. Runs only under tests/support/with-wine.sh (which also
// gives it a display) and tests/support/with-keyring.sh.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <thread>

#include "app/duskglass/mod_steps.hpp"
#include "app/jobs/game_watcher.hpp"
#include "app/platform/game_command.hpp"
#include "app/platform/linux/x11_ticket_typer.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/play_ticket_fixture.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::read_file;
using test::write_file;

#ifdef MORVATHEN_WINE_PROGRAMS
const fs::path k_programs = MORVATHEN_WINE_PROGRAMS;
#else
const fs::path k_programs;
#endif

// Wine's start in a busy prefix on a loaded machine may take a while; the waits end as soon as
// what they wait for is there.
constexpr auto k_wine_start = 180s;

class WineGame : public test::PlayTicketTest {
protected:
    WineGame()
        : PlayTicketTest(platform::make_x11_ticket_typer("", {}, platform::sleep_for_pause)) {}

    void SetUp() override {
        const char* prefix = std::getenv("MORVATHEN_TEST_WINEPREFIX");
        if (!prefix || !test::running_under_secret_service("keyring") || k_programs.empty()) {
            GTEST_SKIP() << "needs tests/support/with-wine.sh and the Windows stand-ins";
        }
        PlayTicketTest::SetUp();
        m_prefix = prefix;
        static std::atomic<int> count{0};
        // A space in the folder's name, as in "Program Files".
        m_game = m_prefix / "drive_c" /
                 ("World " + std::to_string(::getpid()) + "-" + std::to_string(count++));
        make_game(m_game);
        set_prefs([&](Prefs& p) {
            p.game_dir = m_game.string();
            p.start_with = std::nullopt;  // the system's Wine
        });
        ::setenv("MORVATHEN_TEST_GAME_SECONDS", "6", 1);
    }
    void TearDown() override {
        PlayTicketTest::TearDown();
        for (auto& process : m_others) {
            ::kill(static_cast<pid_t>(process->id()), SIGKILL);
            (void)process->wait();
        }
        std::error_code ignored;
        for (const auto& folder : m_folders) {
            fs::remove_all(folder, ignored);
        }
    }

    // A client folder holding the stand-in game.
    void make_game(const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(k_programs / "Wow.exe", folder / "Wow.exe");
        write_file(folder / "Data/lichking.MPQ", "MPQ");
        write_file(folder / "Data/enUS/locale-enUS.MPQ", "MPQ");
        m_folders.push_back(folder);
    }
    void install_mod(const std::string& version) {
        const auto parts = version == "0.7.1" ? std::array<std::uint16_t, 4>{0, 7, 1, 0}
                                              : std::array<std::uint16_t, 4>{0, 7, 0, 0};
        write_file(m_game / "MistShade.dll",
                   test::library_with_version(parts[0], parts[1], parts[2], parts[3]));
        // The loader the game would pick up: a copy of a real Windows program, so that Wine
        // does not stumble over a file that is no library at all.
        fs::copy_file(k_programs / "lamp_extract.exe", m_game / "version.dll");
        write_file(m_game / "MistShade.ini", "[MistShade]\r\n");
    }

    std::string play() {
        const auto reply = app.call("play", Json{{"launch", true}});
        return reply ? "ok" : reply.error();
    }
    std::string runner_output() {
        return read_file(app.state().log_path().parent_path() / "runner.log");
    }
    // What the stand-in noted at its start, once it is there.
    std::string received(const fs::path& folder) {
        const bool there =
            test::wait_until([&] { return fs::exists(folder / "received.txt"); }, k_wine_start);
        EXPECT_TRUE(there) << "the game did not start under Wine; launcher log:\n"
                           << log() << "\nWine said:\n"
                           << runner_output();
        return read_file(folder / "received.txt");
    }
    // The stand-in game in `folder` started by the test itself, as another client would be.
    void start_other_client(const fs::path& folder) {
        make_game(folder);
        auto command = platform::game_command(folder, std::nullopt);
        ASSERT_TRUE(command);
        command->environment.emplace_back("MORVATHEN_TEST_GAME_SECONDS", "120");
        auto started = app.app().platform().processes->start({.program = command->program,
                                                              .arguments = command->arguments,
                                                              .environment = command->environment,
                                                              .working_folder = folder});
        ASSERT_THAT(started, test::IsOk());
        m_others.push_back(std::move(*started));
        received(folder);
    }

    fs::path m_prefix;
    fs::path m_game;
    std::vector<fs::path> m_folders;
    std::vector<std::unique_ptr<platform::Process>> m_others;
};

TEST_F(WineGame, PlayStartsTheGameInItsPrefixAndTypesTheTicketIntoItsOwnWindow) {
    // Another client titled like the game is up first; with the game's own window not yet
    // shown, it must still receive nothing.
    const fs::path other = m_prefix / "drive_c" / (m_game.filename().string() + " other");
    start_other_client(other);
    install_mod("0.7.0");  // too old for the variable: the ticket is typed
    sign_in_locally("Arthas", "tok");
    GameWatcher watcher(app.app(), 250ms);

    ASSERT_EQ(play(), "ok") << log() << runner_output();
    const std::string note = received(m_game);
    const std::string windows_folder = "C:\\" + m_game.filename().string();
    // Wine quotes the program's path, which holds a space.
    EXPECT_NE(note.find("commandLine=\"" + windows_folder + "\\Wow.exe\"\n"), std::string::npos)
        << note;
    EXPECT_NE(note.find("folder=" + windows_folder + "\n"), std::string::npos) << note;
    EXPECT_NE(note.find("autologin=unset\n"), std::string::npos) << note;

    // The watcher's process-list rule finds the game that Wine runs.
    EXPECT_TRUE(test::wait_until([&] { return game_process_running(app.app()); }, 30s));
    EXPECT_TRUE(app.state().running.load());

    EXPECT_TRUE(test::wait_until([&] { return read_file(m_game / "typed.txt") == "TCK-1\n"; },
                                 k_wine_start))
        << "typed: " << read_file(m_game / "typed.txt") << "\nlog:\n"
        << log();
    EXPECT_EQ(read_file(other / "typed.txt"), "") << "the other client received keys";

    // The game closes by itself; the watcher sees it go.
    EXPECT_TRUE(test::wait_until([&] { return !app.state().running.load(); }, 120s))
        << "game events: " << Json(app.events().payloads("game")).dump();
    EXPECT_EQ(app.events().payloads("game"), (std::vector<Json>{true, false}));
}

TEST_F(WineGame, ACurrentModGetsTheTicketInTheVariable) {
    install_mod("0.7.1");
    sign_in_locally("Arthas", "tok");
    ASSERT_EQ(play(), "ok") << log() << runner_output();
    EXPECT_NE(received(m_game).find("autologin=Arthas\tTCK-1\n"), std::string::npos);
    std::this_thread::sleep_for(1s);  // a moment in which a ticket typed by mistake would arrive
    EXPECT_EQ(read_file(m_game / "typed.txt"), "");
}

// By the system's Wine, or by a Wine picked by hand (the runner list's entries, the player's own
// choice): either runs the tool in the game's prefix, with that prefix's paths.
TEST_F(WineGame, TheSetupToolGetsWindowsPaths) {
    fs::create_directories(m_game / "Duskglass");
    fs::copy_file(k_programs / "lamp_extract.exe", m_game / "Duskglass/lamp_extract.exe");
    const auto wine = platform::game_command(m_game, std::nullopt);
    ASSERT_THAT(wine, test::IsOk());
    for (const auto& start_with :
         {std::optional<std::string>(), std::optional<std::string>(wine->program.string())}) {
        SCOPED_TRACE("started with " + start_with.value_or("the system's Wine"));
        set_prefs([&](Prefs& p) { p.start_with = start_with; });
        for (const char* output : {"lampdata.bin", "liquiddata.bin", "Duskglass/setup.stamp"}) {
            fs::remove(m_game / output);
        }
        const auto outcome = run_setup_step(app.app(), m_game, 0, 1);
        const std::string log_text = read_file(m_game / "Duskglass/setup.log");
        ASSERT_TRUE(outcome) << outcome.error().chain_text() << "\nsetup.log:\n" << log_text;

        const std::string game = "C:\\" + m_game.filename().string();
        EXPECT_EQ(read_file(m_game / "Duskglass/arguments.txt"),
                  "--data\n" + game + "\\Data\n--out\n" + game + "\\lampdata.bin\n--liquids\n" +
                      game + "\\liquiddata.bin\n--liquid-maps\n0,1,530,571\n--water-textures\n" +
                      game + "\\Duskglass\n--stamp\n" + game +
                      "\\Duskglass\\setup.stamp\n--locale\nenUS\n--background\n");
        EXPECT_NE(log_text.find("reading " + game + "\\Data"), std::string::npos) << log_text;
        EXPECT_EQ(read_file(m_game / "lampdata.bin"), "lamps");
        EXPECT_EQ(read_file(m_game / "liquiddata.bin"), "liquids");
        EXPECT_EQ(read_file(m_game / "Duskglass/setup.stamp"), "done");
    }
}

// The launcher's own environment names no prefix: a Wine picked by hand must still run the game
// in the prefix that holds it, where C: is that prefix's drive_c.
TEST_F(WineGame, AWinePickedByHandRunsTheGameInItsPrefix) {
    const auto wine = platform::game_command(m_game, std::nullopt);
    ASSERT_THAT(wine, test::IsOk());
    set_prefs([&](Prefs& p) { p.start_with = wine->program.string(); });
    ASSERT_EQ(play(), "ok") << log() << runner_output();
    const std::string note = received(m_game);
    const std::string windows_folder = "C:\\" + m_game.filename().string();
    EXPECT_NE(note.find("commandLine=\"" + windows_folder + "\\Wow.exe\"\n"), std::string::npos)
        << note;
    EXPECT_NE(note.find("folder=" + windows_folder + "\n"), std::string::npos) << note;
}

// A prefix Wine has yet to make: the first start sets it up, which takes far longer than a start
// does, then finds a Wow.exe it cannot run. The play waits for it and fails with Wine's words.
TEST_F(WineGame, AWineThatCannotRunTheGameFailsThePlayHoweverLateItFails) {
    const fs::path fresh = m_prefix.parent_path() / ("fresh prefix " + std::to_string(::getpid()));
    const fs::path game = fresh / "drive_c/WoW";
    make_game(game);
    m_folders.push_back(fresh);
    write_file(game / "Wow.exe", "MZ, but no program");
    set_prefs([&](Prefs& p) { p.game_dir = game.string(); });
    // As the suite's prefix was made: no installer of Wine's own asks anything meanwhile.
    const char* overrides = std::getenv("WINEDLLOVERRIDES");
    const std::string kept = overrides ? overrides : "";
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    const auto started = std::chrono::steady_clock::now();
    const std::string failure = play();
    const auto took = std::chrono::steady_clock::now() - started;
    if (overrides) {
        ::setenv("WINEDLLOVERRIDES", kept.c_str(), 1);
    } else {
        ::unsetenv("WINEDLLOVERRIDES");
    }
    auto stop =
        app.app().platform().processes->start({.program = "/bin/sh",
                                               .arguments = {"-c", "wineserver -k"},
                                               .environment = {{"WINEPREFIX", fresh.string()}}});
    if (stop) {
        (void)(*stop)->wait();
    }

    // Wine's process for Wow.exe may live long enough on a loaded machine to count as a game
    // that showed and went: either way the play fails with what Wine said last.
    EXPECT_TRUE(failure.starts_with("runnerFailed|") || failure.starts_with("gameDied|"))
        << failure << "\nlog:\n"
        << log();
    EXPECT_TRUE(failure.find("could not be started") != std::string::npos ||
                failure.find("err:") != std::string::npos)
        << failure;
    EXPECT_TRUE(fs::exists(fresh / "system.reg")) << "Wine set the prefix up first";
    std::cout << "the failure came after "
              << std::chrono::duration_cast<std::chrono::seconds>(took).count() << " s\n";
    EXPECT_FALSE(app.state().running.load());
    EXPECT_TRUE(app.events().payloads("game").empty());
    EXPECT_EQ(log().find("game started"), std::string::npos);
}

// The bytes of a 32-bit Windows program header, as the 3.3.5a client has.
std::string pe32_bytes() {
    std::string bytes(512, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = 64;
    bytes.replace(64, 4, std::string("PE\0\0", 4));
    bytes[68] = 0x4C;
    bytes[69] = 0x01;
    bytes[86] = 0x22;
    return bytes;
}

TEST_F(WineGame, A32BitGameWithoutA32BitWineIsSaidBeforeStarting) {
    if (fs::exists("/usr/lib/wine/wine")) {
        std::cout << "this machine has Debian's 32-bit Wine: nothing to refuse here\n";
        return;
    }
    write_file(m_game / "Wow.exe", pe32_bytes());
    const auto wine = platform::game_command(m_game, std::nullopt);
    ASSERT_TRUE(wine);
    EXPECT_EQ(play(), "noWine32|" + wine->program.string());
    EXPECT_FALSE(app.state().running.load());
    EXPECT_EQ(log().find("game started"), std::string::npos);
}

}  // namespace
}  // namespace morvathen
