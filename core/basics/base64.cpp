#include "core/basics/base64.hpp"

#include <openssl/evp.h>

#include <limits>

namespace morvathen {

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // EVP_EncodeBlock takes an int length: encode in blocks that are a multiple of 3 bytes so
    // that the pieces join without inner padding.
    constexpr std::size_t k_block = 3 * 1024 * 1024;
    static_assert(k_block % 3 == 0 && k_block < std::numeric_limits<int>::max() / 2);
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::string chunk;
    for (std::size_t at = 0; at < bytes.size(); at += k_block) {
        const auto piece = bytes.substr(at, k_block);
        chunk.resize((piece.size() + 2) / 3 * 4 + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()),
                                            reinterpret_cast<const unsigned char*>(piece.data()),
                                            static_cast<int>(piece.size()));
        out.append(chunk.data(), static_cast<std::size_t>(written));
    }
    return out;
}

}  // namespace morvathen
