#pragma once

#include <string>

#include "core/basics/error.hpp"

namespace morvathen::demo {

// Asks the demo site whose play ticket this is, as the game's logon server would: the account
// name, or the site's refusal. The site's address and certificate come from the launcher's
// environment (MORVATHEN_DEMO_SITE, MORVATHEN_DEMO_CA).
Result<std::string> confirm_ticket(const std::string& ticket);

}  // namespace morvathen::demo
