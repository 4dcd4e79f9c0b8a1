// The site's documents passed on to the page (news pages, account details): parsed, stripped of
// the reader's marks, written out.
#include "core/basics/json.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    auto json = parse_json(fuzz::text_of(data, size));
    if (!json) {
        return 0;
    }
    const Json passed = without_duplicate_marks(*json);
    const auto compact = dump_compact(passed);
    (void)dump_pretty(passed);
    // What is passed on reads back as the same value.
    const auto again = parse_json(compact);
    if (!again || *again != passed) {
        __builtin_trap();
    }
    return 0;
}
