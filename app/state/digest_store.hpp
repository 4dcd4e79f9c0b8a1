#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>

#include "core/basics/digest_cache.hpp"
#include "core/basics/error.hpp"
#include "core/basics/file_digests.hpp"

namespace morvathen {

// The archives' digests kept across calls and starts in one file of the state folder, so that
// a `status` whose files have not changed reads their metadata only. Safe to share between
// threads; a missing or damaged file only means hashing again.
class DigestStore final : public FileDigests {
public:
    // `hasher` reads files the cache does not know (tests count its calls); hashing when null.
    explicit DigestStore(std::filesystem::path file,
                         std::chrono::nanoseconds settle_time = DigestCache::k_settle_time,
                         FileDigests* hasher = nullptr);
    DigestStore(const DigestStore&) = delete;
    DigestStore& operator=(const DigestStore&) = delete;

    const std::filesystem::path& file() const { return m_file; }

    std::optional<std::string> sha256(const std::filesystem::path& path) override;
    // Keeps the digest of a file the launcher has just written and verified.
    void remember_verified(const std::filesystem::path& path, const std::string& sha256);
    // Carries the digest of a file the launcher has just renamed from `from` to `to`, given
    // `from`'s identity before the rename: a rename changes the change time, not the content.
    // Carried only while `to` is that file (inode, size and modification time).
    void carry(const std::filesystem::path& from, const FileIdentity& before,
               const std::filesystem::path& to);
    // Forgets every digest, so that each file is read again (what a repair promises: damage
    // that leaves a file's identity alone, a bad block, is found only by reading) and the
    // readings renew the store.
    void forget_all();
    // Writes the file when entries changed since the last save, dropping those of files that
    // are gone. One save at a time, through a temporary file renamed over the old one.
    Result<> save();

private:
    DigestCache& loaded();  // with m_mutex held

    std::filesystem::path m_file;
    std::chrono::nanoseconds m_settle_time;
    HashedDigests m_hashed;
    FileDigests& m_hasher;
    std::mutex m_mutex;
    bool m_loaded = false;
    DigestCache m_cache;
    std::mutex m_save_mutex;
};

}  // namespace morvathen
