#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen {

// One file of a launcher release package.
struct ReleaseFile {
    std::string name;  // checked relative path, forward slashes
    std::string bytes;
    bool executable = false;  // the archive marks it executable for Unix
};

// Every file of a release package in archive order, folders skipped. Fails when the bytes are
// no ZIP archive, when any entry name is unsafe, or when an entry cannot be read whole
// (encryption, unknown compression, damaged data, a checksum mismatch).
Result<std::vector<ReleaseFile>> read_release_archive(std::string_view zip_bytes);

}  // namespace morvathen
