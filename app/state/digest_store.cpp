#include "app/state/digest_store.hpp"

#include "app/platform/file_identity.hpp"
#include "app/platform/files.hpp"
#include "core/basics/file_bytes.hpp"

namespace morvathen {

DigestStore::DigestStore(std::filesystem::path file, std::chrono::nanoseconds settle_time,
                         FileDigests* hasher)
    : m_file(std::move(file)), m_settle_time(settle_time), m_hasher(hasher ? *hasher : m_hashed) {}

DigestCache& DigestStore::loaded() {
    if (!m_loaded) {
        m_loaded = true;
        if (auto bytes = read_file_bytes(m_file); bytes && *bytes) {
            m_cache = DigestCache::from_text(**bytes);
        }
    }
    return m_cache;
}

std::optional<std::string> DigestStore::sha256(const std::filesystem::path& path) {
    const auto began = std::chrono::system_clock::now();
    const auto before = platform::file_identity(path);
    if (!before) {
        return m_hasher.sha256(path);
    }
    {
        std::lock_guard lock(m_mutex);
        if (auto known = loaded().find(path, *before)) {
            return known;
        }
    }
    // Hashed unlocked: other files' look-ups go on meanwhile.
    auto digest = m_hasher.sha256(path);
    const auto after = platform::file_identity(path);
    std::lock_guard lock(m_mutex);
    if (digest && after == before) {
        loaded().remember_hashed(
            path, *before, *digest,
            began - std::chrono::duration_cast<std::chrono::system_clock::duration>(m_settle_time));
    } else {
        loaded().forget(path);
    }
    return digest;
}

void DigestStore::remember_verified(const std::filesystem::path& path, const std::string& sha256) {
    const auto identity = platform::file_identity(path);
    std::lock_guard lock(m_mutex);
    if (identity) {
        loaded().remember_verified(path, *identity, sha256);
    } else {
        loaded().forget(path);
    }
}

void DigestStore::carry(const std::filesystem::path& from, const FileIdentity& before,
                        const std::filesystem::path& to) {
    const auto after = platform::file_identity(to);
    std::lock_guard lock(m_mutex);
    auto& cache = loaded();
    auto digest = cache.find(from, before);
    cache.forget(from);
    if (digest && after && after->inode == before.inode && after->size == before.size &&
        after->modified_ns == before.modified_ns) {
        cache.remember_verified(to, *after, std::move(*digest));
    } else {
        cache.forget(to);
    }
}

void DigestStore::forget_all() {
    std::lock_guard lock(m_mutex);
    loaded().clear();
}

Result<> DigestStore::save() {
    std::lock_guard saving(m_save_mutex);
    std::string text;
    {
        std::lock_guard lock(m_mutex);
        auto& cache = loaded();
        if (!cache.changed()) {
            return {};
        }
        cache.prune(
            [](const std::string& path) { return platform::file_identity(path).has_value(); });
        text = cache.text();
        cache.mark_saved();
    }
    auto written = platform::replace_file_durably(m_file, text);
    if (!written) {
        std::lock_guard lock(m_mutex);
        m_cache.mark_changed();
    }
    return written;
}

}  // namespace morvathen
