#include "app/zip/memory_zip_archive.hpp"

#include <zip.h>

#include <algorithm>

namespace morvathen {

namespace {

constexpr std::uint32_t k_executable_bits = 0111;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

void MemoryZipArchive::Closer::operator()(zip_t* archive) const {
    zip_discard(archive);
}

std::optional<MemoryZipArchive> MemoryZipArchive::open(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source only borrows the bytes (freep 0).
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        if (source != nullptr) {
            zip_source_free(source);
        }
        return std::nullopt;
    }
    return MemoryZipArchive(archive);
}

std::optional<std::uint64_t> MemoryZipArchive::entry_count() const {
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    if (count < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(count);
}

std::optional<std::string_view> MemoryZipArchive::name(std::uint64_t index) const {
    const char* stored = zip_get_name(m_archive.get(), index, ZIP_FL_ENC_GUESS);
    if (stored == nullptr) {
        return std::nullopt;
    }
    return std::string_view(stored);
}

std::expected<std::string, std::string> MemoryZipArchive::read(std::uint64_t index) const {
    zip_t* archive = m_archive.get();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) {
        return std::unexpected(zip_strerror(archive));
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method != ZIP_CM_STORE &&
        stat.comp_method != ZIP_CM_DEFLATE) {
        return std::unexpected("compression method not supported");
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
        return std::unexpected("entry is encrypted");
    }
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        return std::unexpected(zip_strerror(archive));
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
            return std::unexpected(zip_file_strerror(file.get()));
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool MemoryZipArchive::marked_executable(std::uint64_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_archive.get(), index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & k_executable_bits) != 0;
}

}  // namespace morvathen
