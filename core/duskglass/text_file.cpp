#include "core/duskglass/text_file.hpp"

#include <cerrno>
#include <fstream>

namespace morvathen::duskglass {

namespace {

// The stream library leaves the reason of a failed open in errno; keep it so that a refusal
// still reads as one (the page shows those as "locked").
std::error_code last_error_or(std::errc fallback) {
    const int number = errno;
    return number != 0 ? std::error_code(number, std::generic_category())
                       : std::make_error_code(fallback);
}

}  // namespace

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
    // A folder opens as a stream but throws on the first read.
    if (std::error_code ignored; std::filesystem::is_directory(path, ignored)) {
        return fail_system(std::make_error_code(std::errc::is_a_directory), path.string());
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail_system(last_error_or(std::errc::no_such_file_or_directory), path.string());
    }
    // Block reads: a read error sets the stream's bad bit, where iterating its buffer would throw.
    std::string bytes;
    char block[64 * 1024];
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        bytes.append(block, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad()) {
        return fail_system(std::make_error_code(std::errc::io_error), path.string());
    }
    return bytes;
}

Result<> write_file_bytes(const std::filesystem::path& path, std::string_view bytes) {
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return fail_system(last_error_or(std::errc::permission_denied), path.string());
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        return fail_system(last_error_or(std::errc::io_error), path.string());
    }
    return {};
}

}  // namespace morvathen::duskglass
