#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// One file of a release package: its checked, normalised name and its whole content.
struct PackageEntry {
    std::string name;
    std::string bytes;
};

// The files of a package held in memory, in archive order, folders skipped. Fails "badPackage"
// when the bytes are no ZIP archive (empty detail), when an entry name is unsafe or of a
// blocked type (the name as detail) or when `MistShade.dll` is missing; the reader's own
// failures (encryption, an unknown compression method, damaged data, a checksum mismatch) are
// plain errors.
Result<std::vector<PackageEntry>> read_package(std::string_view zip_bytes);

// The same for a package file.
Result<std::vector<PackageEntry>> read_package_file(const std::filesystem::path& zip_file);

}  // namespace morvathen::duskglass
