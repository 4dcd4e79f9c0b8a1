#pragma once

#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::update {

// The name of a launcher package entry as a relative path below the installed folder,
// backslashes counted as slashes. Refused (the name as message) when it is no plain relative path
// (see file_name.hpp) or has an empty or "." component.
Result<std::string> checked_package_entry_name(std::string_view stored_name);

}  // namespace morvathen::update
