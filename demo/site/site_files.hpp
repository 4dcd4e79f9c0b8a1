#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "core/basics/error.hpp"

namespace morvathen::demo {

// One document or download of the demo site.
struct SiteFile {
    std::string content_type;
    std::string body;
};

// Everything the demo site serves at fixed paths for the site at `base`
// ("https://127.0.0.1:PORT"): the site that the build published into `published` (the launcher
// feed, the patch manifest and its archives, a managed file, two Duskglass releases, the
// launcher's update description), and the news with its pictures, made here.
Result<std::map<std::string, SiteFile>> make_site_files(const std::string& base,
                                                        const std::filesystem::path& published);

}  // namespace morvathen::demo
