#include "core/plan/published_check.hpp"

#include "core/basics/file_bytes.hpp"
#include "core/basics/sha256.hpp"

namespace morvathen {

bool PublishedCheck::archive(const std::filesystem::path& path, const std::string& name) {
    if (m_manifest) {
        if (const auto listed = m_manifest->find(name); listed != m_manifest->end()) {
            return has_digest(path, listed->second.sha256);
        }
    }
    return is_regular_file_quietly(path);
}

bool PublishedCheck::managed(const std::filesystem::path& path, const ManagedFile& file) {
    return has_digest(path, file.sha256);
}

bool PublishedCheck::has_digest(const std::filesystem::path& path, const std::string& sha256) {
    auto found = m_digests.find(path);
    if (found == m_digests.end()) {
        std::optional<std::string> digest;
        if (is_regular_file_quietly(path)) {
            digest = m_digests_from.sha256(path);
        }
        found = m_digests.emplace(path, std::move(digest)).first;
    }
    return found->second && same_digest(*found->second, sha256);
}

}  // namespace morvathen
