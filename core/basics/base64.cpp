#include "core/basics/base64.hpp"

#include <sodium.h>

namespace morvathen {

std::string base64_encode(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const std::size_t length =
        sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    // The length counts the terminating null, which the string keeps apart.
    std::string out(length, '\0');
    sodium_bin2base64(out.data(), length, reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(length - 1);
    return out;
}

}  // namespace morvathen
