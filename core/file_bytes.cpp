#include "core/file_bytes.hpp"

#include <cerrno>
#include <fstream>

namespace morvathen {

namespace {

// The streams keep no error code of their own; the C library's is the best there is.
std::error_code stream_error() {
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(std::errc::io_error);
}

}  // namespace

Result<std::optional<std::string>> read_file_bytes(const std::filesystem::path& path) {
    std::error_code status_error;
    const auto status = std::filesystem::status(path, status_error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::optional<std::string>{};
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return fail_system(std::make_error_code(std::errc::is_a_directory),
                           "cannot read " + path.string());
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail_system(stream_error(), "cannot read " + path.string());
    }
    std::string content;
    char block[8192];
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        content.append(block, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        return fail_system(stream_error(), "cannot read " + path.string());
    }
    return std::optional<std::string>(std::move(content));
}

Result<> write_file_bytes(const std::filesystem::path& path, std::string_view content) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return fail_system(stream_error(), "cannot write " + path.string());
    }
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    if (!file) {
        return fail_system(stream_error(), "cannot write " + path.string());
    }
    return {};
}

bool is_regular_file_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool is_folder_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

bool exists_quietly(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace morvathen
