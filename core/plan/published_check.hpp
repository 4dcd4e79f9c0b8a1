#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/basics/file_digests.hpp"
#include "core/site/launcher_feed.hpp"

namespace morvathen {

// Whether files are the published ones, by SHA-256 against the manifest or the feed, never by
// dates. Each file is hashed at most once per object, so one plan hashes every file once.
class PublishedCheck {
public:
    // Digests come from `digests` when given (a cache), else from hashing each file.
    explicit PublishedCheck(const std::optional<PatchManifest>& manifest, FileDigests* digests = nullptr)
        : m_manifest(manifest), m_digests_from(digests ? *digests : m_hashed) {}
    PublishedCheck(const PublishedCheck&) = delete;
    PublishedCheck& operator=(const PublishedCheck&) = delete;

    // Is the file the published archive `name`? Without a manifest entry for it, a regular file is.
    bool archive(const std::filesystem::path& path, const std::string& name);
    // Is the file the published managed file? A missing or unreadable file is not.
    bool managed(const std::filesystem::path& path, const ManagedFile& file);

private:
    bool has_digest(const std::filesystem::path& path, const std::string& sha256);

    const std::optional<PatchManifest>& m_manifest;
    HashedDigests m_hashed;
    FileDigests& m_digests_from;
    std::map<std::filesystem::path, std::optional<std::string>> m_digests;
};

}  // namespace morvathen
