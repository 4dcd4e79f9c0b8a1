#include "app/duskglass/package_reader.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "core/duskglass/entry_names.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen::duskglass {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

Result<Archive> open_archive(std::string_view bytes) {
    // libzip reads zero bytes as an empty archive; a download that came out empty is none.
    if (bytes.empty()) {
        return fail_coded("badPackage");
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source only borrows the bytes (freep 0); the caller keeps them alive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return fail_coded("badPackage");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        return fail_coded("badPackage");
    }
    return Archive(archive);
}

Result<std::string> read_entry(zip_t* archive, zip_uint64_t index, const std::string& name) {
    const auto failure = [&](const char* reason) {
        return fail(Error::message(reason).context("cannot read " + name + " from the package"));
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
        return failure(zip_strerror(archive));
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method != ZIP_CM_STORE &&
        stat.comp_method != ZIP_CM_DEFLATE) {
        return failure("compression method not supported");
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
        return failure("entry is encrypted");
    }
    EntryFile file(zip_fopen_index(archive, index, 0));
    if (!file) {
        return failure(zip_strerror(archive));
    }
    std::string bytes;
    if ((stat.valid & ZIP_STAT_SIZE) != 0) {
        bytes.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, 1u << 28)));
    }
    char buffer[64 * 1024];
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            // Damaged data and checksum mismatches show here, at the end of the entry.
            return failure(zip_file_strerror(file.get()));
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

}  // namespace

Result<std::vector<PackageEntry>> read_package(std::string_view zip_bytes) {
    TRY(const Archive archive, open_archive(zip_bytes));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) {
        return fail_coded("badPackage");
    }
    std::vector<PackageEntry> entries;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        const char* stored = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (stored == nullptr) {
            return fail_coded("badPackage");
        }
        const std::string_view stored_name(stored);
        if (stored_name.ends_with('/') || stored_name.ends_with('\\')) {
            continue;
        }
        TRY(std::string name, checked_entry_name(stored_name));
        TRY(std::string bytes, read_entry(archive.get(), index, name));
        entries.push_back({std::move(name), std::move(bytes)});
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
