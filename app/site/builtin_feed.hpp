#pragma once

#include <string>
#include <string_view>

#include "core/site/launcher_feed.hpp"

namespace morvathen {

// The feed compiled into the launcher, for a site at `site`: the file given to a real site's
// build (MORVATHEN_BUILTIN_FEED), checked when it was built; the demo's otherwise.
std::string builtin_feed_text(std::string_view site);

// The built-in feed, read with the reader of a fetched one.
Result<LauncherFeed> builtin_feed(std::string_view site);

}  // namespace morvathen
