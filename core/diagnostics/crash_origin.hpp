#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvathen {

// True when the report shows play on this server: a "SET realmList" line naming the site's
// host, or a "Realm:" line naming one of the feed's realms (letter case ignored).
bool crash_is_ours(std::string_view report, std::string_view site_host,
                   const std::vector<std::string>& realm_names);

}  // namespace morvathen
