#include "app/updater/package_archive.hpp"

#include <set>

#include "app/zip/memory_zip_archive.hpp"
#include "core/update/package_entry_name.hpp"

namespace morvathen {

Result<std::vector<ReleaseFile>> read_release_archive(std::string_view zip_bytes) {
    const auto archive = MemoryZipArchive::open(zip_bytes);
    const auto count = archive ? archive->entry_count() : std::nullopt;
    if (!count) {
        return fail_message("the update package is not a ZIP archive");
    }
    // Every name is checked before any entry is read, so a hostile entry stops the whole package.
    std::vector<std::pair<std::uint64_t, std::string>> names;
    std::set<std::string> seen;
    for (std::uint64_t index = 0; index < *count; ++index) {
        auto stored_name = archive->name(index);
        if (!stored_name) {
            return fail_message("the update package has an entry without a name");
        }
        const bool folder = stored_name->ends_with('/') || stored_name->ends_with('\\');
        if (folder) {
            stored_name->remove_suffix(1);
        }
        TRY(std::string name, update::checked_package_entry_name(*stored_name));
        if (!folder && !seen.insert(name).second) {
            return fail_message("the update package names " + name + " twice");
        }
        if (!folder) {
            names.emplace_back(index, std::move(name));
        }
    }
    std::vector<ReleaseFile> files;
    for (auto& [index, name] : names) {
        auto bytes = archive->read(index);
        if (!bytes) {
            return fail_message("cannot read " + name +
                                " from the update package: " + bytes.error());
        }
        files.push_back({std::move(name), std::move(*bytes), archive->marked_executable(index)});
    }
    return files;
}

}  // namespace morvathen
