#pragma once

#include <cstdint>

namespace morvathen {

// What tells one version of a file from another without reading it. Any write changes the
// modification or change time; a file put in its place has another inode and change time.
struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // since the Unix epoch
    std::int64_t changed_ns = 0;   // since the Unix epoch
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

}  // namespace morvathen
