#include "app/shell/start/start.hpp"

#include "app/platform/system_platform.hpp"
#include "app/setup.hpp"
#include "app/updater/archive_updater.hpp"

namespace morvathen::shell {

Result<Started> start_for_site(EventSink& events) {
    TRY(auto app, setup(site_config_from_build(), platform::make_system_platform(),
                        make_updater(updater_settings_from_build()), events));
    return with_background(std::move(app));
}

Started with_background(std::unique_ptr<App> app, std::shared_ptr<void> beside) {
    auto background = start_background(*app);
    return Started{std::move(beside), std::move(app), std::move(background)};
}

}  // namespace morvathen::shell
