#pragma once

#include <filesystem>
#include <string>

#include "app/platform/updater.hpp"
#include "app/site/site_config.hpp"

namespace morvathen {

// Downloads a release package from the site into `destination`, reporting every piece. The
// address must lie on the site. An HTTP error status fails with exactly "Download request failed
// with status: " and the status; a body shorter than announced fails too.
Result<> download_package(const SiteConfig& site, const std::string& url,
                          const std::filesystem::path& destination,
                          const platform::Updater::ChunkReport& on_chunk);

}  // namespace morvathen
