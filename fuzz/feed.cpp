// The launcher feed (launcher.json) and its realms, files and notice.
#include "core/site/launcher_feed.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    if (auto feed = read_record_text<LauncherFeed>(fuzz::text_of(data, size))) {
        (void)dump_compact(write_value(*feed));
    }
    return 0;
}
