#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen {

// One part of a file fetched on its own: bytes [first, end), of which [first, next) are
// written.
struct FileRange {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    std::uint64_t next = 0;

    std::uint64_t left() const { return end - next; }
    bool complete() const { return next == end; }
};

// The parts of a file that a download fetches over several connections. They never overlap and
// together cover the whole file; a part only ever shrinks from its end, when its rest is given to
// a new part.
class FileRanges {
public:
    // One part, the whole file, written up to `written`.
    FileRanges(std::uint64_t size, std::uint64_t written);

    std::uint64_t size() const { return m_size; }
    const std::vector<FileRange>& ranges() const { return m_ranges; }
    FileRange& operator[](std::size_t index) { return m_ranges[index]; }
    const FileRange& operator[](std::size_t index) const { return m_ranges[index]; }

    std::uint64_t written() const;
    bool complete() const;
    // Where the written bytes from the start of the file stop.
    std::uint64_t prefix() const;
    // The part that holds byte `at`.
    std::optional<std::size_t> holding(std::uint64_t at) const;

    // Gives the second half of the unwritten rest of the part with most left to a new part,
    // among `candidates` (indexes); none when no rest reaches two `smallest` pieces.
    std::optional<std::size_t> split(const std::vector<std::size_t>& candidates,
                                     std::uint64_t smallest);

    // A text of its own, checked on reading against the file it belongs to.
    std::string write(std::string_view sha256) const;
    static Result<FileRanges> read(std::string_view text, std::uint64_t size,
                                   std::string_view sha256);

private:
    FileRanges() = default;

    std::uint64_t m_size = 0;
    std::vector<FileRange> m_ranges;
};

}  // namespace morvathen
