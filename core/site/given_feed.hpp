#pragma once

#include <string_view>

#include "core/site/launcher_feed.hpp"

namespace morvathen {

// The launcher feed given to a real site's build as its built-in feed, when it reads as a
// fetched feed would, its addresses lie on `site` ("https://host") and its logon server is not
// a reserved placeholder name (.example, .invalid, .test, localhost): a player's game must never
// be pointed at a server that cannot exist.
Result<LauncherFeed> read_given_feed(std::string_view text, std::string_view site);

}  // namespace morvathen
