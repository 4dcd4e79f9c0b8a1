#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace morvathen {

// A ZIP archive read from bytes in memory that the caller keeps alive. Only stored and deflated
// entries without encryption are read; libzip checks each entry's CRC at its end.
class MemoryZipArchive {
public:
    // Nothing when the bytes are empty (libzip would take them for an empty archive) or are no
    // archive.
    static std::optional<MemoryZipArchive> open(std::string_view bytes);

    // Nothing when the central directory cannot be read.
    std::optional<std::uint64_t> entry_count() const;
    // The stored name, or nothing.
    std::optional<std::string_view> name(std::uint64_t index) const;
    // The entry's bytes, or why they cannot be read.
    std::expected<std::string, std::string> read(std::uint64_t index) const;
    // Whether a Unix archiver recorded any execute bit for the entry.
    bool marked_executable(std::uint64_t index) const;

private:
    struct Closer {
        void operator()(struct ::zip* archive) const;
    };
    explicit MemoryZipArchive(struct ::zip* archive) : m_archive(archive) {}

    std::unique_ptr<struct ::zip, Closer> m_archive;
};

}  // namespace morvathen
