#pragma once

#include <map>
#include <string>

namespace morvathen::demo {

// One document or download of the demo site.
struct SiteFile {
    std::string content_type;
    std::string body;
};

// Everything the demo site serves at fixed paths, made at start for the site at `base`
// ("https://127.0.0.1:PORT"): the launcher feed, the patch manifest and its archives, a managed
// file, two Duskglass releases, the news with its pictures and the launcher's update description.
std::map<std::string, SiteFile> make_site_files(const std::string& base);

}  // namespace morvathen::demo
