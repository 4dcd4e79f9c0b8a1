#pragma once

#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::update {

// The name of a launcher package entry as a relative path below the installed folder. Refused
// (the name as message) when it is empty, absolute (a leading slash or backslash), names a drive
// or stream (":"), or has an empty, "." or ".." component; backslashes count as slashes.
Result<std::string> checked_package_entry_name(std::string_view stored_name);

}  // namespace morvathen::update
