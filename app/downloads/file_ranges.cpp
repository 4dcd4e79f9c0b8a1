#include "app/downloads/file_ranges.hpp"

#include <algorithm>
#include <sstream>

#include "core/basics/text.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_heading = "morvathen-ranges 1";

}  // namespace

FileRanges::FileRanges(std::uint64_t size, std::uint64_t written)
    : m_size(size), m_ranges{{0, size, std::min(written, size)}} {}

std::uint64_t FileRanges::written() const {
    std::uint64_t total = 0;
    for (const auto& range : m_ranges) {
        total += range.next - range.first;
    }
    return total;
}

bool FileRanges::complete() const {
    return std::ranges::all_of(m_ranges, [](const FileRange& range) { return range.complete(); });
}

std::uint64_t FileRanges::prefix() const {
    std::uint64_t at = 0;
    while (const auto index = holding(at)) {
        const auto& range = m_ranges[*index];
        if (range.next == at) {
            break;
        }
        at = range.next;
        if (!range.complete()) {
            break;
        }
    }
    return at;
}

std::optional<std::size_t> FileRanges::holding(std::uint64_t at) const {
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        if (m_ranges[i].first <= at && at < m_ranges[i].end) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FileRanges::split(const std::vector<std::size_t>& candidates,
                                             std::uint64_t smallest) {
    std::optional<std::size_t> widest;
    for (const auto index : candidates) {
        if (!widest || m_ranges[index].left() > m_ranges[*widest].left()) {
            widest = index;
        }
    }
    if (!widest || m_ranges[*widest].left() < 2 * smallest) {
        return std::nullopt;
    }
    auto& range = m_ranges[*widest];
    const std::uint64_t middle = range.next + range.left() / 2;
    m_ranges.push_back({middle, range.end, middle});
    m_ranges[*widest].end = middle;
    return m_ranges.size() - 1;
}

std::string FileRanges::write(std::string_view sha256) const {
    std::ostringstream out;
    out << k_heading << '\n' << m_size << ' ' << ascii_lower(sha256) << '\n';
    for (const auto& range : m_ranges) {
        out << range.first << ' ' << range.end << ' ' << range.next << '\n';
    }
    return out.str();
}

Result<FileRanges> FileRanges::read(std::string_view text, std::uint64_t size,
                                    std::string_view sha256) {
    std::istringstream in{std::string(text)};
    std::string heading;
    std::getline(in, heading);
    std::uint64_t declared = 0;
    std::string digest;
    in >> declared >> digest;
    if (heading != k_heading || !in || declared != size || digest != ascii_lower(sha256)) {
        return fail_message("the ranges are of another file");
    }
    FileRanges ranges;
    ranges.m_size = size;
    FileRange range;
    while (in >> range.first >> range.end >> range.next) {
        if (range.first > range.next || range.next > range.end || range.end > size) {
            return fail_message("a range out of order");
        }
        ranges.m_ranges.push_back(range);
    }
    if (!in.eof()) {
        return fail_message("the ranges end in the middle of a line");
    }
    // Together they cover the file once: sorted, each ends where the next begins.
    auto sorted = ranges.m_ranges;
    std::ranges::sort(sorted, {}, &FileRange::first);
    std::uint64_t at = 0;
    for (const auto& each : sorted) {
        if (each.first != at) {
            return fail_message("the ranges leave a gap or overlap");
        }
        at = each.end;
    }
    if (at != size || sorted.empty()) {
        return fail_message("the ranges do not cover the file");
    }
    return ranges;
}

}  // namespace morvathen
