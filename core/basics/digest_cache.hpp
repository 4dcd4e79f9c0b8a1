#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/file_identity.hpp"

namespace morvathen {

// Files' SHA-256 digests remembered with the identity each file had when it was hashed. Not
// locked: its owner serialises the calls.
class DigestCache {
public:
    // A file changed this recently may change again within the file system's clock tick without
    // its identity changing, so its digest is not kept (coarse clocks: ext4 a few ms, FAT 2 s).
    static constexpr std::chrono::nanoseconds k_settle_time = std::chrono::seconds(3);

    // The cache written by `text`; an empty one when the text does not read, so a damaged file
    // costs one more hashing and nothing else.
    static DigestCache from_text(std::string_view text);
    std::string text() const;

    // The digest kept for the file while its identity is the one it was hashed with. An entry
    // whose identity differs is dropped.
    std::optional<std::string> find(const std::filesystem::path& path,
                                    const FileIdentity& identity);
    // Keeps a digest just computed from the file, unless the file changed at or after
    // `settled_before` (the moment hashing began less k_settle_time, on the file times' clock):
    // a later write within the same tick would leave the identity as it is.
    void remember_hashed(const std::filesystem::path& path, const FileIdentity& identity,
                         std::string sha256, std::chrono::system_clock::time_point settled_before);
    // Keeps the digest of a file the launcher wrote and verified itself.
    void remember_verified(const std::filesystem::path& path, const FileIdentity& identity,
                           std::string sha256);
    void forget(const std::filesystem::path& path);
    // Drops every entry: each file is read again at its next look-up.
    void clear();
    // Drops the entries of which `keep` says false; answers whether any went.
    template <typename F>
    bool prune(F&& keep) {
        return std::erase_if(m_entries, [&](const auto& entry) { return !keep(entry.first); }) != 0;
    }

    std::size_t size() const { return m_entries.size(); }
    // Whether entries changed since the last `mark_saved()`.
    bool changed() const { return m_changed; }
    void mark_saved() { m_changed = false; }
    void mark_changed() { m_changed = true; }

private:
    struct Entry {
        FileIdentity identity;
        std::string sha256;
    };
    std::map<std::string, Entry> m_entries;  // by the path's generic string
    bool m_changed = false;
};

}  // namespace morvathen
