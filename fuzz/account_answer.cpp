// The account site's answers, and the stores kept beside the preferences.
#include "core/account/answer.hpp"
#include "core/diagnostics/crash_store.hpp"
#include "core/diagnostics/sent_reports.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto text = fuzz::text_of(data, size);
    if (auto answer = read_answer(text)) {
        (void)dump_compact(write_record(*answer));
    }
    (void)sent_reports_from_text(text);
    (void)crash_store_from_text(text);
    return 0;
}
