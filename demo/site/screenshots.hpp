#pragma once

#include <map>
#include <string>

#include "demo/site/site_files.hpp"

namespace morvathen::demo {

// The README's screenshots of the demo (docs/screenshots), built into the program and served
// at /launcher/screenshots/, where the package's AppStream metainfo names them on a site.
std::map<std::string, SiteFile> screenshot_files();

}  // namespace morvathen::demo
