#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/site/site_config.hpp"
#include "core/basics/error.hpp"

namespace morvathen::demo {

// The folders of a demo are named apart from any real install's.
inline constexpr const char* k_demo_folder_id = "example.morvathen.demo.launcher";
inline constexpr const char* k_demo_credential_service = "Morvathen Launcher (demo)";

// Whether this start is a demo: whenever the site is the build's own, the demo's placeholder
// (a test build given another site in MORVATHEN_SITE talks to that site instead).
bool demo_wanted();

// The demo site, a child process that ends with the launcher (its standard input is a pipe the
// launcher holds; the site ends when it closes). A site that ends while the launcher runs is
// reported and started again on its port, a few times at most.
class DemoSite {
public:
    using Report = std::function<void(const std::string& line)>;

    // How long a site asked to stop has before it is killed.
    static constexpr std::chrono::seconds k_stop_grace{3};
    static constexpr int k_restart_limit = 5;

    // Starts the site program with its data in `folder` (its certificate and what it receives),
    // on `port` (0: any free one), and answers once it listens.
    static Result<std::unique_ptr<DemoSite>> start(const std::filesystem::path& program,
                                                   const std::filesystem::path& folder,
                                                   int port = 0);
    // Stops the running site within the grace and the kill limit, whatever state it is in.
    ~DemoSite();
    DemoSite(const DemoSite&) = delete;
    DemoSite& operator=(const DemoSite&) = delete;

    const SiteConfig& site() const { return m_site; }
    // Where the site's unexpected ends, and its restarts, are told besides standard error. Any
    // thread.
    void report_to(Report report);
    // The process of the site running now (0 while none is), for tests.
    std::uint64_t process() const;

private:
    struct Running;
    DemoSite(std::filesystem::path program, std::filesystem::path folder, SiteConfig site);
    Result<std::unique_ptr<Running>> launch(int port);
    void ended(std::uint64_t process, int status);
    void report(const std::string& line);

    const std::filesystem::path m_program;
    const std::filesystem::path m_folder;
    SiteConfig m_site;
    int m_port = 0;
    mutable std::mutex m_mutex;
    // Held through a whole restart, so that restarts happen one after the other.
    std::mutex m_restart_mutex;
    bool m_stopping = false;
    int m_restarts = 0;
    Report m_report;
    std::unique_ptr<Running> m_current;
    // Sites that ended, kept until the end: the waiter of one may still be telling of it.
    std::vector<std::unique_ptr<Running>> m_ended;
};

// The launcher set up for the demo, as the window and the test host start it: the demo site
// running (as long as this is kept; the application goes first), the demo game prepared and
// chosen for Play unless the player chose another runner, the demo's own folders, credential
// service and an updater that asks the demo site.
struct DemoApp {
    std::unique_ptr<DemoSite> site;
    std::unique_ptr<App> app;
};
Result<DemoApp> setup_demo(Platform system, EventSink& events);

}  // namespace morvathen::demo
