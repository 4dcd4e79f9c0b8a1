#include "app/shell/demo/demo_site.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "app/platform/credential_store.hpp"
#include "app/platform/folders.hpp"
#include "app/setup.hpp"
#include "app/updater/archive_updater.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/json.hpp"

extern char** environ;

namespace morvathen::demo {

namespace fs = std::filesystem;

namespace {

constexpr int k_start_limit_ms = 20000;

// The program beside the launcher, or where a package keeps helper programs.
Result<fs::path> helper_program(const char* name) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return fail_message("cannot find the launcher's own program");
    }
    for (const fs::path& candidate :
         {self.parent_path() / name, self.parent_path().parent_path() / "lib/morvathen" / name}) {
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return fail_message(std::string("cannot find ") + name + " beside " + self.string());
}

// The first line the site writes, within the limit.
Result<std::string> first_line(int output) {
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(k_start_limit_ms);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{.fd = output, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return fail_message("the demo site did not start in time");
        }
        std::array<char, 512> buffer;
        const ssize_t got = ::read(output, buffer.data(), buffer.size());
        if (got <= 0) {
            return fail_message("the demo site ended while starting (see its messages above)");
        }
        line.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

std::string put_u32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// A stand-in Wow.exe: not a program, but it carries the 3.3.5a client's version block.
std::string client_bytes() {
    std::string bytes = "MZ";
    bytes += "Morvathen demo: the demo game program in this folder stands in for the client.";
    bytes.append(64, '\0');
    bytes += put_u32(0xFEEF04BD) + put_u32(0x00010000) + put_u32(3u << 16 | 3u) +
             put_u32(5u << 16 | 12340u);
    bytes.append(48, '\0');
    return bytes;
}

Result<> write_if_missing(const fs::path& file, std::string_view bytes) {
    if (is_regular_file_quietly(file)) {
        return {};
    }
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    return with_context(write_file_bytes(file, bytes), "cannot write " + file.string());
}

// {"base": "https://127.0.0.1:PORT", "caFile": "..."}
Result<SiteConfig> read_first_line(const std::string& line) {
    auto answer = parse_json(line);
    if (!answer || !answer->is_object() || !answer->contains("base") ||
        !(*answer)["base"].is_string() || !answer->contains("caFile") ||
        !(*answer)["caFile"].is_string()) {
        return fail_message("the demo site's first line does not read: " + line);
    }
    return make_site_config((*answer)["base"].get<std::string>(),
                            (*answer)["caFile"].get<std::string>());
}

}  // namespace

bool demo_wanted() {
#ifdef MORVATHEN_TEST_BUILD
    const char* site = std::getenv("MORVATHEN_SITE");
    return site == nullptr || *site == '\0';
#else
    return true;
#endif
}

DemoSite::~DemoSite() {
    ::close(m_input);
    ::kill(m_process, SIGTERM);
    int status = 0;
    ::waitpid(m_process, &status, 0);
}

namespace {

// Starts the demo site program found beside the launcher, keeping its certificate and what it
// receives in `data/demo-site`, and answers once it listens.
Result<std::unique_ptr<DemoSite>> start_demo_site(const fs::path& data) {
    TRY(const fs::path program, helper_program("morvathen-demo-site"));
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        return fail_message("cannot make pipes for the demo site");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const std::string folder = (data / "demo-site").string();
    std::array<char*, 5> arguments = {const_cast<char*>(program.c_str()),
                                      const_cast<char*>("--data"),
                                      const_cast<char*>(folder.c_str()), nullptr};
    pid_t process = 0;
    const int spawned =
        ::posix_spawn(&process, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(input[1]);
        ::close(output[0]);
        return fail_message("cannot start " + program.string());
    }
    auto line = first_line(output[0]);
    ::close(output[0]);
    Result<SiteConfig> config =
        line ? read_first_line(*line) : Result<SiteConfig>(fail(std::move(line.error())));
    if (!config) {
        DemoSite stopped(process, input[1], {});
        return fail(std::move(config.error()));
    }
    return std::make_unique<DemoSite>(process, input[1], std::move(*config));
}

// Makes the demo game folder on first use (inside a Wine prefix of the demo's own, where the
// first run's search finds it), puts the demo game program in it and points the environment
// that the game inherits at the demo: WINEPREFIX, MORVATHEN_DEMO_SITE, MORVATHEN_DEMO_CA.
// Answers the demo game program, the runner the demo plays with. Call before any thread starts.
Result<fs::path> prepare_demo_game(const fs::path& data, const SiteConfig& site) {
    const fs::path prefix = data / "wine-prefix";
    const fs::path game = prefix / "drive_c" / "Morvathen Demo";
    TRY_VOID(write_if_missing(game / "Wow.exe", client_bytes()));
    for (const char* archive : {"common.MPQ", "common-2.MPQ", "expansion.MPQ", "lichking.MPQ",
                                "patch.MPQ", "patch-2.MPQ", "patch-3.MPQ"}) {
        TRY_VOID(write_if_missing(game / "Data" / archive, "MPQ\x1a demo stand-in"));
    }
    TRY_VOID(write_if_missing(game / "Data/enUS/locale-enUS.MPQ", "MPQ\x1a demo stand-in"));

    // Kept inside the game folder, so that the watcher finds the running game there.
    TRY(const fs::path program, helper_program("morvathen-demo-game"));
    const fs::path runner = game / "demo-game";
    std::error_code error;
    fs::copy_file(program, runner, fs::copy_options::update_existing, error);
    if (error) {
        return fail_system(error, "cannot copy the demo game into " + game.string());
    }
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    ::setenv("MORVATHEN_DEMO_SITE", site.base.c_str(), 1);
    ::setenv("MORVATHEN_DEMO_CA", site.ca_file.c_str(), 1);
    return runner;
}

}  // namespace

Result<DemoApp> setup_demo(Platform system, EventSink& events) {
    TRY(auto data, platform::data_folder(k_demo_folder_id));
    TRY(auto site, start_demo_site(data));
    TRY(auto runner, prepare_demo_game(data, site->site()));
    system.credentials = platform::make_named_credential_store(k_demo_credential_service);
    auto update_settings = updater_settings_from_build();
    update_settings.site = site->site();
    update_settings.work_folder = data;
    system.updater = make_updater(std::move(update_settings));

    auto logs = platform::log_folder(k_demo_folder_id).value_or(data);
    TRY(auto app, setup_in({data, std::move(logs)}, site->site(), std::move(system), events));
    if (!app->state().prefs().start_with) {
        Prefs prefs = app->state().prefs();
        prefs.start_with = runner.string();
        (void)app->state().save_prefs(prefs);
    }
    return DemoApp{std::move(site), std::move(app)};
}

}  // namespace morvathen::demo
