#include "demo/release_files/zip_writer.hpp"

#include <zip.h>

#include <memory>

namespace morvathen::demo {

namespace {

constexpr time_t k_entry_time = 1793988000;  // 2026-11-06 18:00 UTC

}  // namespace

Result<std::string> zip_bytes(const std::vector<std::pair<std::string, std::string>>& items) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) {
        return fail_message("cannot make an archive in memory");
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(buffer);
        return fail_message("cannot make an archive in memory");
    }
    // Kept for the writing at zip_close, which is when libzip reads the item buffers.
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : items) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            zip_source_free(buffer);
            return fail_message("cannot add " + name + " to an archive");
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
        // A fixed date keeps the archive's bytes, and so its digest, the same at every build.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), k_entry_time, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return fail_message("cannot write an archive in memory");
    }
    std::string out;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        out.resize(static_cast<std::size_t>(stat.size));
        const zip_int64_t read = zip_source_read(buffer, out.data(), stat.size);
        zip_source_close(buffer);
        if (read != static_cast<zip_int64_t>(stat.size)) {
            out.clear();
        }
    }
    zip_source_free(buffer);
    if (out.empty()) {
        return fail_message("cannot read an archive made in memory");
    }
    return out;
}

}  // namespace morvathen::demo
