// The client's crash reports: scrubbed before sending, searched for our site's traces.
#include "core/diagnostics/crash_origin.hpp"
#include "core/diagnostics/crash_scrub.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto text = fuzz::text_of(data, size);
    (void)scrub_crash_report(text);
    (void)crash_is_ours(text, "morvathen.example", {"Morvathen", "Coldspire"});
    return 0;
}
