#pragma once

#include <memory>

#include "app/platform/credential_store.hpp"
#include "app/platform/opener.hpp"
#include "app/platform/process_control.hpp"
#include "app/platform/ticket_typer.hpp"

namespace morvathen {

// The operating-system facilities the commands use, each behind its own interface.
struct Platform {
    std::unique_ptr<platform::Opener> opener;
    std::unique_ptr<platform::CredentialStore> credentials;
    std::unique_ptr<platform::ProcessControl> processes;
    std::unique_ptr<platform::TicketTyper> typer;
};

}  // namespace morvathen
