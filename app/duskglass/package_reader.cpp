#include "app/duskglass/package_reader.hpp"

#include <algorithm>

#include "app/zip/memory_zip_archive.hpp"
#include "core/duskglass/entry_names.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

Result<std::vector<PackageEntry>> read_package(std::string_view zip_bytes) {
    const auto archive = MemoryZipArchive::open(zip_bytes);
    const auto count = archive ? archive->entry_count() : std::nullopt;
    if (!count) {
        return fail_coded("badPackage");
    }
    std::vector<PackageEntry> entries;
    for (std::uint64_t index = 0; index < *count; ++index) {
        const auto stored_name = archive->name(index);
        if (!stored_name) {
            return fail_coded("badPackage");
        }
        if (stored_name->ends_with('/') || stored_name->ends_with('\\')) {
            continue;
        }
        TRY(std::string name, checked_entry_name(*stored_name));
        auto bytes = archive->read(index);
        if (!bytes) {
            return fail(
                Error::message(bytes.error()).context("cannot read " + name + " from the package"));
        }
        entries.push_back({std::move(name), std::move(*bytes)});
    }
    const bool has_library = std::ranges::any_of(
        entries, [](const PackageEntry& entry) { return entry.name == k_effect_library; });
    if (!has_library) {
        return fail_coded("badPackage", std::string(k_effect_library));
    }
    return entries;
}

Result<std::vector<PackageEntry>> read_package_file(const std::filesystem::path& zip_file) {
    TRY(const std::string bytes, read_file_bytes(zip_file));
    return read_package(bytes);
}

}  // namespace morvathen::duskglass
