#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/site/site_config.hpp"
#include "core/basics/json.hpp"

namespace morvathen::publish {

// A published site as its check reads it: from the folder a build wrote, or over HTTPS through
// the launcher's own site client and downloads. Every failure's message says what is wrong.
class PublishedSite {
public:
    using Pieces = std::function<void(std::string_view piece)>;

    virtual ~PublishedSite() = default;

    // "https://host[:port]"; a folder learns it from its feed unless it was given.
    virtual std::optional<std::string> base() const = 0;
    virtual void learn_base(std::string base) = 0;

    // The JSON document at a path below the site's root, or at an address.
    virtual Result<Json> document_at(std::string_view site_path) = 0;
    virtual Result<Json> document(const std::string& address) = 0;
    // Fails when the file is missing or its size (unless 0) or SHA-256 differs.
    virtual Result<> verify_file(const std::string& address, std::uint64_t size,
                                 const std::string& sha256) = 0;
    // Hands every piece of the file to `pieces`; fails when it is missing or when `size` is
    // given and differs.
    virtual Result<> read_file(const std::string& address, std::optional<std::uint64_t> size,
                               const Pieces& pieces) = 0;
};

// The folder a build wrote; `base`, when given, is the address it is published at.
std::unique_ptr<PublishedSite> folder_site(std::filesystem::path root,
                                           std::optional<std::string> base = {});

// The site at `site.base`, read as the launcher reads it; downloads go to a temporary folder.
std::unique_ptr<PublishedSite> web_site(SiteConfig site);

}  // namespace morvathen::publish
