#include "core/update/package_entry_name.hpp"

#include <algorithm>

#include "core/basics/file_name.hpp"

namespace morvathen::update {

Result<std::string> checked_package_entry_name(std::string_view stored_name) {
    std::string name(stored_name);
    std::ranges::replace(name, '\\', '/');
    // Signed packages are built in the one form already: a name that needs dropping of empty or
    // "." components is refused too.
    const auto normal = normal_relative_path(stored_name);
    if (!normal || *normal != name) {
        return fail_message("the update package has an unsafe entry: " + std::string(stored_name));
    }
    return name;
}

}  // namespace morvathen::update
