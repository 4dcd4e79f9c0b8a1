#include "core/basics/digest_cache.hpp"

#include <algorithm>

#include "core/basics/json.hpp"
#include "core/basics/record_fields.hpp"
#include "core/basics/text.hpp"

namespace morvathen {

namespace {

constexpr int k_format = 1;
constexpr std::size_t k_digest_length = 64;

bool is_digest(std::string_view text) {
    return text.size() == k_digest_length && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::int64_t nanoseconds_since_epoch(std::chrono::system_clock::time_point when) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
}

// An entry as the file holds it: the identity's members beside the digest.
struct StoredEntry {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    std::uint64_t inode = 0;
    std::string sha256;
};

constexpr RecordFields k_stored_entry_fields{
    required_field("size", &StoredEntry::size),
    required_field("modifiedNs", &StoredEntry::modified_ns),
    required_field("changedNs", &StoredEntry::changed_ns),
    required_field("inode", &StoredEntry::inode),
    required_field("sha256", &StoredEntry::sha256),
};
static_assert(k_stored_entry_fields.size() == k_member_count<StoredEntry>);
static_assert(k_member_count<FileIdentity> == 4, "a new identity member is stored here too");

}  // namespace

DigestCache DigestCache::from_text(std::string_view text) {
    DigestCache cache;
    auto json = parse_json(text);
    if (!json || !json->is_object()) {
        return cache;
    }
    const auto format = json->find("format");
    if (format == json->end() || !format->is_number_integer() || *format != k_format) {
        return cache;
    }
    const auto files = json->find("files");
    if (files == json->end() || !files->is_object()) {
        return cache;
    }
    for (const auto& [path, value] : files->items()) {
        StoredEntry stored;
        if (!value.is_object() || !k_stored_entry_fields.read(value, stored) ||
            !is_digest(stored.sha256)) {
            continue;  // one bad entry costs that file one hashing, not the others theirs
        }
        const FileIdentity identity{.size = stored.size,
                                    .modified_ns = stored.modified_ns,
                                    .changed_ns = stored.changed_ns,
                                    .inode = stored.inode};
        cache.m_entries.insert_or_assign(path, Entry{identity, std::move(stored.sha256)});
    }
    return cache;
}

std::string DigestCache::text() const {
    Json files = Json::object();
    for (const auto& [path, entry] : m_entries) {
        files[path] =
            k_stored_entry_fields.write(StoredEntry{.size = entry.identity.size,
                                                    .modified_ns = entry.identity.modified_ns,
                                                    .changed_ns = entry.identity.changed_ns,
                                                    .inode = entry.identity.inode,
                                                    .sha256 = entry.sha256});
    }
    return dump_compact(Json{{"format", k_format}, {"files", std::move(files)}});
}

std::optional<std::string> DigestCache::find(const std::filesystem::path& path,
                                             const FileIdentity& identity) {
    const auto found = m_entries.find(path.generic_string());
    if (found == m_entries.end()) {
        return std::nullopt;
    }
    if (found->second.identity != identity) {
        m_entries.erase(found);
        m_changed = true;
        return std::nullopt;
    }
    return found->second.sha256;
}

void DigestCache::remember_hashed(const std::filesystem::path& path, const FileIdentity& identity,
                                  std::string sha256,
                                  std::chrono::system_clock::time_point settled_before) {
    const auto settled = nanoseconds_since_epoch(settled_before);
    if (identity.modified_ns >= settled || identity.changed_ns >= settled) {
        forget(path);
        return;
    }
    remember_verified(path, identity, std::move(sha256));
}

void DigestCache::remember_verified(const std::filesystem::path& path, const FileIdentity& identity,
                                    std::string sha256) {
    sha256 = ascii_lower(sha256);
    if (!is_digest(sha256)) {
        return;
    }
    m_entries.insert_or_assign(path.generic_string(), Entry{identity, std::move(sha256)});
    m_changed = true;
}

void DigestCache::forget(const std::filesystem::path& path) {
    if (m_entries.erase(path.generic_string()) != 0) {
        m_changed = true;
    }
}

void DigestCache::clear() {
    if (!m_entries.empty()) {
        m_entries.clear();
        m_changed = true;
    }
}

}  // namespace morvathen
