// The archives' manifest (manifest.json).
#include "core/site/launcher_feed.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    (void)read_record_text<PatchManifest>(fuzz::text_of(data, size));
    return 0;
}
