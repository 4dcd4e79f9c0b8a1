// prefs.json as read at start-up, and the same text as a set_prefs change.
#include "core/prefs/prefs.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto text = fuzz::text_of(data, size);
    const Prefs prefs = prefs_from_file_text(text);
    // What is written reads back the same.
    if (prefs_from_file_text(prefs_file_text(prefs)) != prefs) {
        __builtin_trap();
    }
    if (auto changes = parse_json(text)) {
        (void)merge_prefs(prefs, *changes);
    }
    return 0;
}
