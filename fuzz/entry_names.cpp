// Names of ZIP entries: the mod's packages and the launcher's own.
#include <string_view>

#include "core/duskglass/entry_names.hpp"
#include "core/update/package_entry_name.hpp"
#include "fuzz/input.hpp"

namespace {

// An accepted name is a relative path below the folder it is unpacked into, and names one file
// there: nothing the file system would read differently.
void check_accepted(std::string_view name) {
    if (name.empty() || name.front() == '/' ||
        name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
        __builtin_trap();
    }
    while (true) {
        const auto slash = name.find('/');
        if (name.substr(0, slash) == "..") {
            __builtin_trap();
        }
        if (slash == std::string_view::npos) {
            return;
        }
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    const auto text = fuzz::text_of(data, size);
    if (auto name = duskglass::checked_entry_name(text)) {
        check_accepted(*name);
    }
    if (auto name = update::checked_package_entry_name(text)) {
        check_accepted(*name);
    }
    return 0;
}
