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
};

}  // namespace morvathen
