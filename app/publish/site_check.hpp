#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/publish/published_site.hpp"
#include "core/update/minisign.hpp"

namespace morvathen::publish {

// One thing the launcher would not take from the site: where (a site path or an address) and why.
struct Fault {
    std::string where;
    std::string why;
};

// Reads the site through the launcher's own readers and reports every fault: a document it would
// not read, a file missing or whose size or digest differs from its document, an entry it would
// ignore, a launcher update whose signature does not verify against `key` (without a key the
// signatures are only read, not verified).
std::vector<Fault> check_site(PublishedSite& site, const std::optional<update::MinisignKey>& key);

}  // namespace morvathen::publish
