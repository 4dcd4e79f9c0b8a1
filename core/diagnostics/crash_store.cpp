#include "core/diagnostics/crash_store.hpp"

#include <algorithm>

#include "core/basics/json.hpp"

namespace morvathen {

CrashStore crash_store_from_text(std::string_view text) {
    auto json = parse_json(text);
    CrashStore store;
    if (!json || !read_value(*json, store)) {
        return {};
    }
    return store;
}

std::string crash_store_text(const CrashStore& store) {
    return dump_compact(write_value(store));
}

void prune_crash_store(CrashStore& store, const std::vector<CrashCandidate>& candidates) {
    std::erase_if(store, [&](const auto& entry) {
        return std::none_of(candidates.begin(), candidates.end(),
                            [&](const CrashCandidate& c) { return c.name == entry.first; });
    });
}

}  // namespace morvathen
