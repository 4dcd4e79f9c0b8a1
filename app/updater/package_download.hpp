#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/site/site_config.hpp"
#include "app/updater/updater.hpp"

namespace morvathen {

// How long a release package may be: exactly its size when the description gives one, never
// more than the ceiling.
struct PackageBound {
    std::optional<std::uint64_t> size;
    std::uint64_t ceiling = 0;
};

// Every piece of the package's body, in order, as it arrives.
using PackageBytes = std::function<void(std::string_view piece)>;

// Downloads a release package from the site into `destination`, handing every piece to
// `on_bytes` and reporting it. The address must lie on the site. An HTTP error status fails with
// exactly "Download request failed with status: " and the status. A size over the ceiling fails
// before anything is asked, an announced length over the bound before the body, a body that
// passes the bound at once, and a body shorter than its size or announced length at its end.
Result<> download_package(const SiteConfig& site, const std::string& url,
                          const std::filesystem::path& destination, const PackageBound& bound,
                          const PackageBytes& on_bytes, const Updater::ChunkReport& on_chunk);

}  // namespace morvathen
