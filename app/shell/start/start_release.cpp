// The start of a build for a real site.
#include "app/shell/start/start.hpp"

namespace morvathen::shell {

std::string start_folder_id() {
    return site_config_from_build().app_id();
}

Result<Started> start_launcher(EventSink& events) {
    return start_for_site(events);
}

}  // namespace morvathen::shell
