#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen {

// One file of the built page as the build packed it: brotli-compressed, with its MIME type.
struct EmbeddedAsset {
    std::string_view path;  // relative to the page's root, "/"-separated, no leading "/"
    std::string_view mime;
    const unsigned char* packed;
    std::size_t packed_size;
    std::size_t size;
};

// Every file of the page, sorted by path. Generated at build time.
std::span<const EmbeddedAsset> embedded_assets();

struct Asset {
    std::string_view mime;
    std::string body;
};

// The page's file for a request path ("/", "/index.html", "/assets/x.js"); "/" is index.html.
// Fails with the message "notFound" when the page has no such file.
Result<Asset> load_asset(std::string_view request_path);

}  // namespace morvathen
