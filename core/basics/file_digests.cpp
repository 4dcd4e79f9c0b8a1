#include "core/basics/file_digests.hpp"

#include "core/basics/sha256.hpp"

namespace morvathen {

std::optional<std::string> HashedDigests::sha256(const std::filesystem::path& path) {
    auto digest = sha256_file_hex(path);
    if (!digest) {
        return std::nullopt;
    }
    return std::move(*digest);
}

}  // namespace morvathen
