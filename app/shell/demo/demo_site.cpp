#include "app/shell/demo/demo_site.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/platform/child_watch.hpp"
#include "app/platform/credential_store.hpp"
#include "app/platform/folders.hpp"
#include "app/platform/piped_child.hpp"
#include "app/platform/running_executable.hpp"
#include "app/setup.hpp"
#include "app/updater/archive_updater.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/json.hpp"
#include "core/game_folder/game_layout.hpp"

namespace morvathen::demo {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::seconds k_start_limit{20};

bool is_executable(const fs::path& file) {
    std::error_code error;
    const auto status = fs::status(file, error);
    return !error && fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// The program beside the launcher, or where a package keeps helper programs.
Result<fs::path> helper_program(const char* name) {
    const auto self = platform::running_executable();
    if (!self) {
        return fail_message("cannot find the launcher's own program");
    }
    for (const fs::path& candidate :
         {self->parent_path() / name, self->parent_path().parent_path() / "lib/morvathen" / name}) {
        if (is_executable(candidate)) {
            return candidate;
        }
    }
    return fail_message(std::string("cannot find ") + name + " beside " + self->string());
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
    return site_config_from_build().base == make_site_config(MORVATHEN_SITE).base;
}

namespace {

// The port of a loopback base address (https://127.0.0.1:PORT); 0 when it has none.
int port_of(const std::string& base) {
    const auto colon = base.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(base.c_str() + colon + 1);
}

}  // namespace

// One start of the site program: the pipe that is its standard input, and its waiter.
struct DemoSite::Running {
    platform::PipeToChild input;
    std::unique_ptr<platform::WatchedChild> child;

    Running() = default;
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    // Its end of input asks the site to stop; the waiter then ends it within its grace.
    ~Running() {
        input.close();
        if (child) {
            child->stop(k_stop_grace);
        }
    }
};

DemoSite::DemoSite(fs::path program, fs::path folder, SiteConfig site)
    : m_program(std::move(program)), m_folder(std::move(folder)), m_site(std::move(site)) {}

Result<std::unique_ptr<DemoSite>> DemoSite::start(const fs::path& program, const fs::path& folder,
                                                  int port) {
    std::unique_ptr<DemoSite> site(new DemoSite(program, folder, {}));
    std::lock_guard restarting(site->m_restart_mutex);
    TRY(auto running, site->launch(port));
    std::lock_guard lock(site->m_mutex);
    site->m_current = std::move(running);
    return site;
}

DemoSite::~DemoSite() {
    std::unique_ptr<Running> current;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        current = std::move(m_current);
    }
    current.reset();
    // A restart under way sees the stop once its site answers, and stops that site itself.
    m_ended.clear();
}

void DemoSite::report_to(Report report) {
    std::lock_guard lock(m_mutex);
    m_report = std::move(report);
}

std::uint64_t DemoSite::process() const {
    std::lock_guard lock(m_mutex);
    return m_current && m_current->child->running() ? m_current->child->id() : 0;
}

void DemoSite::report(const std::string& line) {
    Report report;
    {
        std::lock_guard lock(m_mutex);
        report = m_report;
    }
    std::cerr << line << std::endl;
    if (report) {
        report(line);
    }
}

Result<std::unique_ptr<DemoSite::Running>> DemoSite::launch(int port) {
    TRY(auto started, platform::start_piped_child(
                          m_program, {"--data", m_folder.string(), "--port", std::to_string(port)},
                          k_start_limit));
    const std::uint64_t process = started.process;
    auto running = std::make_unique<Running>();
    running->input = std::move(started.input);
    Result<SiteConfig> config =
        started.first_line ? read_first_line(*started.first_line)
                           : Result<SiteConfig>(fail(std::move(started.first_line.error())
                                                         .context("the demo site did not start "
                                                                  "(see its messages above)")));
    if (!config) {
        // Stopped and reaped on the way out.
        running->child = std::make_unique<platform::WatchedChild>(process, nullptr);
        return fail(std::move(config.error()));
    }
    if (m_site.base.empty()) {
        m_site = std::move(*config);
        m_port = port_of(m_site.base);
    } else if (config->base != m_site.base) {
        running->child = std::make_unique<platform::WatchedChild>(process, nullptr);
        return fail_message("the demo site answered on " + config->base + " instead of " +
                            m_site.base);
    }
    running->child = std::make_unique<platform::WatchedChild>(
        process, [this, process](int status) { ended(process, status); });
    return running;
}

// On the waiter of the site that ended.
void DemoSite::ended(std::uint64_t process, int status) {
    std::lock_guard restarting(m_restart_mutex);
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        if (m_current && m_current->child->id() == process) {
            m_ended.push_back(std::move(m_current));
        }
    }
    const std::string ended_line = "the demo site (process " + std::to_string(process) +
                                   ") ended with status " + std::to_string(status);
    if (m_restarts >= k_restart_limit) {
        report(ended_line + "; after " + std::to_string(k_restart_limit) +
               " restarts it is not started again");
        return;
    }
    ++m_restarts;
    report(ended_line + "; starting it again on port " + std::to_string(m_port));
    auto next = launch(m_port);
    if (!next) {
        report("the demo site could not start again: " + next.error().chain_text());
        return;
    }
    const auto started = (*next)->child->id();
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_current = std::move(*next);
        }
    }
    // Stopped meanwhile: `next`, if still here, stops the new site on its way out.
    if (!*next) {
        report("the demo site runs again (process " + std::to_string(started) + ")");
    }
}

namespace {

// Starts the demo site program found beside the launcher, keeping its certificate and what it
// receives in `data/demo-site`, and answers once it listens.
Result<std::unique_ptr<DemoSite>> start_demo_site(const fs::path& data) {
    TRY(const fs::path program, helper_program("morvathen-demo-site"));
    return DemoSite::start(program, data / "demo-site");
}

// Makes the demo game folder on first use (inside a Wine prefix of the demo's own, where the
// first run's search finds it), puts the demo game program in it and points the environment
// that the game inherits at the demo: WINEPREFIX, MORVATHEN_DEMO_SITE, MORVATHEN_DEMO_CA.
// Answers the demo game program, the runner the demo plays with. Call before any thread starts.
Result<fs::path> prepare_demo_game(const fs::path& data, const SiteConfig& site) {
    const fs::path prefix = data / "wine-prefix";
    const fs::path game = prefix / "drive_c" / "Morvathen Demo";
    TRY_VOID(write_if_missing(game / k_game_program_name, client_bytes()));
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
    auto updater = make_updater(std::move(update_settings));

    auto logs = platform::log_folder(k_demo_folder_id).value_or(data);
    TRY(auto app, setup_in({data, std::move(logs)}, site->site(), std::move(system),
                           std::move(updater), events));
    site->report_to([log = app->log()](const std::string& line) { log.write(line); });
    if (!app->state().prefs().start_with) {
        Prefs prefs = app->state().prefs();
        prefs.start_with = runner.string();
        (void)app->state().save_prefs(prefs);
    }
    return DemoApp{std::move(site), std::move(app)};
}

}  // namespace morvathen::demo
