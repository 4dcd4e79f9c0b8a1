#include "core/basics/file_bytes.hpp"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>

namespace morvathen {

namespace {

// The streams keep no error code of their own; the C library's is the best there is.
std::error_code stream_error() {
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(std::errc::io_error);
}

}  // namespace

Result<std::string> read_file_head(const std::filesystem::path& path, std::uint64_t limit) {
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail_system(stream_error(), "cannot read " + path.string());
    }
    std::string bytes;
    constexpr std::size_t k_chunk = 64 * 1024;
    while (bytes.size() < limit) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(k_chunk, limit - bytes.size()));
        const std::size_t had = bytes.size();
        bytes.resize(had + want);
        file.read(bytes.data() + had, static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(file.gcount());
        bytes.resize(had + got);
        if (got < want) {
            if (file.bad()) {
                return fail_system(stream_error(), "cannot read " + path.string());
            }
            break;
        }
    }
    return bytes;
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    return read_file_head(path, std::numeric_limits<std::uint64_t>::max());
}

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
    TRY(std::string content, read_whole_file(path));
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

Result<> create_folders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail_system(error, "cannot create " + folder.string());
    }
    return {};
}

Result<> copy_file_into(const std::filesystem::path& from, const std::filesystem::path& to) {
    TRY_VOID(create_folders(to.parent_path()));
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return fail_system(error, "cannot copy " + from.string() + " to " + to.string());
    }
    return {};
}

}  // namespace morvathen
