#pragma once

#include <filesystem>
#include <vector>

#include "app/updater/package_archive.hpp"
#include "core/basics/error.hpp"

namespace morvathen {

// The folder beside the installed folder in which a release is unpacked before it replaces
// anything: the same file system, so that each replacement is one rename.
std::filesystem::path staging_folder(const std::filesystem::path& install_folder);

// Where the files being replaced are kept until the install ends, to be put back on a failure.
std::filesystem::path previous_files_folder(const std::filesystem::path& install_folder);

// Writes the files of a verified release package into the staging folder, then renames them over
// the installed ones one by one. Any failure leaves the installed files as they were: files
// already replaced are put back and files the release added are removed. Both folders beside the
// installed one are gone afterwards in every case.
Result<> install_release(const std::vector<ReleaseFile>& files,
                         const std::filesystem::path& install_folder);

}  // namespace morvathen
