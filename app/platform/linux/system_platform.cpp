#include "app/platform/system_platform.hpp"

#include "app/platform/credential_store.hpp"
#include "app/platform/process_control.hpp"
#include "app/platform/ticket_typer.hpp"
#include "app/platform/updater.hpp"

namespace morvathen::platform {

Platform make_system_platform() {
    return Platform{.opener = make_desktop_opener(),
                    .credentials = make_credential_store(),
                    .processes = make_process_control(),
                    .typer = make_ticket_typer(),
                    .updater = make_updater(updater_settings_from_build())};
}

}  // namespace morvathen::platform
