#pragma once

#include <optional>
#include <string_view>

#include "app/site/site_config.hpp"
#include "app/updater/updater.hpp"

namespace morvathen {

// Reads the release description at `endpoint` and answers the release for `platform_key` when
// it is newer than `running_version`. Fails when the description cannot be fetched or read,
// when a version is not a dotted number, or when a newer release has no package for this system.
Result<std::optional<update::LauncherUpdate>> check_release(const SiteConfig& site,
                                                            std::string_view endpoint,
                                                            std::string_view running_version,
                                                            std::string_view platform_key);

}  // namespace morvathen
