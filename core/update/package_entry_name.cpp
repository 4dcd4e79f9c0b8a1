#include "core/update/package_entry_name.hpp"

#include <algorithm>

#include "core/duskglass/entry_names.hpp"

namespace morvathen::update {

Result<std::string> checked_package_entry_name(std::string_view stored_name) {
    const auto refused = [&] {
        return fail_message("the update package has an unsafe entry: " + std::string(stored_name));
    };
    if (stored_name.empty() || stored_name.front() == '/' || stored_name.front() == '\\') {
        return refused();
    }
    std::string name(stored_name);
    std::ranges::replace(name, '\\', '/');
    if (!duskglass::stays_inside(name)) {
        return refused();
    }
    std::string_view rest = name;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        if (component.empty() || component == ".") {
            return refused();
        }
        if (slash == std::string_view::npos) {
            return name;
        }
        rest.remove_prefix(slash + 1);
    }
}

}  // namespace morvathen::update
