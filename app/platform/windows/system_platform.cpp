#include "app/platform/system_platform.hpp"

namespace morvathen::platform {

Platform make_system_platform() {
    return Platform{.opener = make_desktop_opener(),
                    .credentials = make_credential_store(),
                    .processes = make_process_control(),
                    .typer = make_ticket_typer()};
}

}  // namespace morvathen::platform
