#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morvathen::test {

// One file of a test package, stored as it is or deflated.
struct ZipItem {
    std::string name;
    std::string bytes;
    bool deflate = true;
};

// Writes a ZIP archive of the items, in order, through libzip.
void write_zip(const std::filesystem::path& file, const std::vector<ZipItem>& items);
// The archive's bytes.
std::string zip_bytes(const std::vector<ZipItem>& items);

// A small release package: both libraries (the effect library carrying `version`, "0.7.1"),
// the settings file with `settings`, its pristine copy, and the extra items.
std::vector<ZipItem> release_items(const std::string& version, const std::string& settings,
                                   std::vector<ZipItem> extra = {});

}  // namespace morvathen::test
