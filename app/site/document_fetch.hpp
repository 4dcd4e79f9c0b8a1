#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/site/site_client.hpp"
#include "core/basics/json.hpp"
#include "core/site/document_limit.hpp"

namespace morvathen::site {

// The address with "?t=" and the current Unix seconds appended as plain text, so that caches
// between the launcher and the site never answer with an old copy.
std::string cache_busted(std::string_view address);

// GETs a JSON document with the document limits and the cache-busting query. A status of 400
// or more fails without reading the body; so do a body over `max_bytes` (announced or received)
// and one that is not JSON. Each failure's outermost message names the address and the cause.
Result<Json> fetch_document(const SiteConfig& site, std::string_view address,
                            std::size_t max_bytes = k_document_max_bytes);

// The same, read as one record under the reading rules.
template <typename T>
Result<T> fetch_record(const SiteConfig& site, std::string_view address) {
    TRY(const Json json, fetch_document(site, address));
    T record{};
    if (auto read = read_value(json, record); !read) {
        return fail_message(std::string(address) + ": " + read.error().chain_text());
    }
    return record;
}

}  // namespace morvathen::site
