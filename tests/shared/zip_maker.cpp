#include "tests/shared/zip_maker.hpp"

#include <zip.h>

#include <stdexcept>

namespace morvathen::test {

std::string make_zip(const std::vector<transfer_site::Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        throw std::runtime_error("cannot make a ZIP in memory");
    }
    // The archive's bytes stay in the source after the archive is written and closed.
    zip_source_keep(target);
    for (const auto& entry : entries) {
        zip_source_t* data =
            zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        const auto index =
            data ? zip_file_add(archive, std::string(entry.name).c_str(), data, ZIP_FL_ENC_UTF_8)
                 : -1;
        if (index < 0 ||
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
            throw std::runtime_error("cannot add " + std::string(entry.name) + " to a ZIP");
        }
    }
    if (zip_close(archive) != 0) {
        throw std::runtime_error("cannot write a ZIP in memory");
    }
    zip_stat_t stat;
    std::string bytes;
    if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0) {
        bytes.resize(stat.size);
        const auto read = zip_source_read(target, bytes.data(), bytes.size());
        bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
        zip_source_close(target);
    }
    zip_source_free(target);
    return bytes;
}

}  // namespace morvathen::test
