// Wow.exe's PE header (the large-address flag) and a library's version block.
#include "core/duskglass/product_version.hpp"
#include "core/game_folder/large_address.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    (void)large_address_patch(std::span<const std::uint8_t>(data, size));
    (void)duskglass::library_product_version(fuzz::text_of(data, size));
    return 0;
}
