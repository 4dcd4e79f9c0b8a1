#pragma once

#include <optional>

#include "core/site/launcher_feed.hpp"

namespace morvathen {

// What the last refresh learned from the site.
struct SiteData {
    LauncherFeed feed;
    std::optional<PatchManifest> manifest;
    std::optional<DuskglassFeed> duskglass;
    bool online = false;
    // The last refresh heard nothing from the site within its time limit: a play asks it for
    // nothing more, so that a hanging site costs one limit.
    bool silent = false;
};

}  // namespace morvathen
