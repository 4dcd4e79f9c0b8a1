#include "app/updater/package_archive.hpp"

#include <zip.h>

#include <memory>
#include <set>

#include "core/update/package_entry_name.hpp"

namespace morvathen {

namespace {

constexpr std::uint32_t k_executable_bits = 0111;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

Result<Archive> open_archive(std::string_view bytes) {
    const auto failure = [] { return fail_message("the update package is not a ZIP archive"); };
    if (bytes.empty()) {
        return failure();
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source only borrows the bytes; the caller keeps them alive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        return failure();
    }
    return Archive(archive);
}

Result<std::string> read_entry(zip_t* archive, zip_uint64_t index, const std::string& name) {
    const auto failure = [&](const char* reason) {
        return fail(Error::message("cannot read " + name + " from the update package: " + reason));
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
    char buffer[64 * 1024];
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            return failure(zip_file_strerror(file.get()));
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool marked_executable(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & k_executable_bits) != 0;
}

}  // namespace

Result<std::vector<ReleaseFile>> read_release_archive(std::string_view zip_bytes) {
    TRY(const Archive archive, open_archive(zip_bytes));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0) {
        return fail_message("the update package is not a ZIP archive");
    }
    // Every name is checked before any entry is read, so a hostile entry stops the whole package.
    std::vector<std::pair<zip_uint64_t, std::string>> names;
    std::set<std::string> seen;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        const char* stored = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (stored == nullptr) {
            return fail_message("the update package has an entry without a name");
        }
        std::string_view stored_name(stored);
        const bool folder = stored_name.ends_with('/') || stored_name.ends_with('\\');
        if (folder) {
            stored_name.remove_suffix(1);
        }
        TRY(std::string name, update::checked_package_entry_name(stored_name));
        if (!folder && !seen.insert(name).second) {
            return fail_message("the update package names " + name + " twice");
        }
        if (!folder) {
            names.emplace_back(index, std::move(name));
        }
    }
    std::vector<ReleaseFile> files;
    for (auto& [index, name] : names) {
        TRY(std::string bytes, read_entry(archive.get(), index, name));
        files.push_back(
            {std::move(name), std::move(bytes), marked_executable(archive.get(), index)});
    }
    return files;
}

}  // namespace morvathen
