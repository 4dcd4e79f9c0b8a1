#include "app/shell/assets/embedded_assets.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace morvathen {

Result<Asset> load_asset(std::string_view request_path) {
    while (request_path.starts_with('/')) {
        request_path.remove_prefix(1);
    }
    if (request_path.empty()) {
        request_path = "index.html";
    }
    const auto assets = embedded_assets();
    const auto found = std::ranges::lower_bound(assets, request_path, {}, &EmbeddedAsset::path);
    if (found == assets.end() || found->path != request_path) {
        return fail_message("notFound");
    }
    std::string body(found->size, '\0');
    std::size_t size = body.size();
    const auto status = BrotliDecoderDecompress(found->packed_size, found->packed, &size,
                                                reinterpret_cast<std::uint8_t*>(body.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || size != body.size()) {
        return fail_message("the packed page file " + std::string(request_path) + " is damaged");
    }
    return Asset{found->mime, std::move(body)};
}

}  // namespace morvathen
