// The mod's spots file (MistShade-spots.txt).
#include "core/diagnostics/spots.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    for (const auto& spot : parse_spots(fuzz::text_of(data, size))) {
        (void)dump_compact(write_record(spot));
    }
    return 0;
}
