#include "app/crashes/crash_check.hpp"

namespace morvathen {

void start_crash_check(App&, std::chrono::seconds) {
    // The crash uploads arrive with the report post; until then there is nothing to check with.
}

}  // namespace morvathen
