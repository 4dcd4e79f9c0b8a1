#pragma once

#include <string>
#include <vector>

#include "demo/site/inbox.hpp"

namespace morvathen::demo {

// The demo site's own page: what the launcher sent (reports, spots, crashes) and what happened
// to the accounts, newest first.
std::string site_page(const std::vector<Inbox::Item>& received,
                      const std::vector<std::string>& events);

}  // namespace morvathen::demo
