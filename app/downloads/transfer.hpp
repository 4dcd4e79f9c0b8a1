#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/downloads/download.hpp"
#include "app/downloads/file_ranges.hpp"
#include "core/basics/sha256.hpp"

namespace morvathen {

// Where a transfer into the partial file begins.
struct TransferStart {
    // Bytes already at the start of the partial file, with their digest; the first request asks
    // for the rest.
    std::uint64_t offset = 0;
    Sha256 resumed;
    // The ranges of a download that ran over several connections, kept beside the partial
    // file; when set, the offset is unused.
    std::optional<FileRanges> ranges;
};

struct TransferEnd {
    std::uint64_t done = 0;  // bytes in the partial file
    std::string sha256;      // of the whole partial file, lower case
    // The site refused the range of a resumed request (416): the partial file may already
    // be whole.
    bool range_refused = false;
};

// The ranges file beside a destination, which keeps a transfer's ranges across runs.
std::filesystem::path ranges_path(const std::filesystem::path& destination);

// Fetches the file into the partial file. The first request asks for everything after the
// offset; when the site honours ranges and the size is known, the rest is shared among more
// connections (ConnectionCount), each range written at its offset, and the ranges are kept
// durably in the ranges file so that a later run fetches only what is missing. The digest is
// taken in order as the written start of the file grows.
Result<TransferEnd> transfer(const SiteConfig& site, const DownloadJob& job,
                             const DownloadHooks& hooks, TransferStart start);

}  // namespace morvathen
