#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics/crash_candidates.hpp"

namespace morvathen {

// The handled-crashes store (`crashes.json`): crash name to the site's report number, or 0 for
// a crash found to come from another server.
using CrashStore = std::map<std::string, std::uint64_t>;

// Broken text counts as an empty store.
CrashStore crash_store_from_text(std::string_view text);
// Compact, names in byte order.
std::string crash_store_text(const CrashStore& store);

// Forgets every crash that is no longer a candidate, so the store holds only the last week.
void prune_crash_store(CrashStore& store, const std::vector<CrashCandidate>& candidates);

}  // namespace morvathen
