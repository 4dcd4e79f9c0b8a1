#include "core/update/package_program.hpp"

#include <algorithm>

namespace morvathen::update {

Result<> check_holds_program(const std::vector<std::string>& entry_names,
                             std::string_view program) {
    if (program.empty()) {
        return fail_message("the launcher's own program is unknown");
    }
    if (std::ranges::find(entry_names, program) != entry_names.end()) {
        return {};
    }
    const std::string nested = "/" + std::string(program);
    const auto deeper = std::ranges::find_if(
        entry_names, [&](const std::string& name) { return name.ends_with(nested); });
    std::string message = "the update package has no " + std::string(program) + " at its top";
    if (deeper != entry_names.end()) {
        message += " (it holds " + *deeper + ", inside a folder)";
    }
    return fail_message(std::move(message));
}

}  // namespace morvathen::update
