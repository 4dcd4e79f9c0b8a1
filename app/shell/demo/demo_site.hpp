#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "app/app.hpp"
#include "app/site/site_config.hpp"
#include "core/basics/error.hpp"

namespace morvathen::demo {

// The folders of a demo are named apart from any real install's.
inline constexpr const char* k_demo_folder_id = "example.morvathen.demo.launcher";
inline constexpr const char* k_demo_credential_service = "Morvathen Launcher (demo)";

// Whether this start is a demo: always in a demo build, except that a test build given a site in
// MORVATHEN_SITE talks to that site instead.
bool demo_wanted();

// The demo site, a child process that ends with the launcher (its standard input is a pipe the
// launcher holds; the site ends when it closes).
class DemoSite {
public:
    DemoSite(pid_t process, int input, SiteConfig site)
        : m_process(process), m_input(input), m_site(std::move(site)) {}
    ~DemoSite();
    DemoSite(const DemoSite&) = delete;
    DemoSite& operator=(const DemoSite&) = delete;

    const SiteConfig& site() const { return m_site; }

private:
    pid_t m_process;
    int m_input;
    SiteConfig m_site;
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
