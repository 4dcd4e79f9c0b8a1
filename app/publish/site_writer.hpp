#pragma once

#include <filesystem>
#include <vector>

#include "core/publish/site_plan.hpp"

namespace morvathen::publish {

// What a build changed in the site folder.
struct WriteSummary {
    std::size_t written = 0;
    std::size_t unchanged = 0;
};

// Puts every planned file into the site folder, each through a temporary file renamed over the
// old one, and only where the bytes differ: a file already as planned keeps its bytes and its
// modification time.
Result<WriteSummary> write_site(const std::vector<SiteOutput>& outputs,
                                const std::filesystem::path& site, const HashingReport& hashing);

}  // namespace morvathen::publish
