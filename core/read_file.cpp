#include "core/read_file.hpp"

#include <cerrno>
#include <fstream>
#include <limits>

namespace morvathen {

Result<std::string> read_file_head(const std::filesystem::path& path, std::uint64_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail_system(std::error_code(errno, std::generic_category()),
                           "cannot read " + path.string());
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
                return fail_message("cannot read " + path.string());
            }
            break;
        }
    }
    return bytes;
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    return read_file_head(path, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace morvathen
