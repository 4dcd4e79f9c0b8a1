// Release descriptions: the mod's and the launcher's own.
#include "core/site/launcher_feed.hpp"
#include "core/update/release_description.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto text = fuzz::text_of(data, size);
    (void)read_record_text<DuskglassFeed>(text);
    (void)read_record_text<update::ReleaseDescription>(text);
    return 0;
}
