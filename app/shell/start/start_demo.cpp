// The start of a demo build: the project's own demo site and game, in folders of their own.
#include "app/platform/system_platform.hpp"
#include "app/shell/demo/demo_site.hpp"
#include "app/shell/start/start.hpp"

namespace morvathen::shell {

std::string start_folder_id() {
    // Named apart from any real install's.
    return demo::demo_wanted() ? demo::k_demo_folder_id : site_config_from_build().app_id();
}

Result<Started> start_launcher(EventSink& events) {
    if (!demo::demo_wanted()) {
        return start_for_site(events);
    }
    TRY(auto demo, demo::setup_demo(platform::make_system_platform(), events),
        "the demo could not start");
    // The demo's site runs as long as the launcher; its game and token are the demo's own.
    return with_background(std::move(demo.app), std::move(demo.site));
}

}  // namespace morvathen::shell
