#pragma once

#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// Backslashes become forward slashes, then leading slashes go.
std::string normalise_entry_name(std::string_view name);

// The five package paths that may carry a blocked type (compared exactly).
bool is_program_file(std::string_view name);

// True when the name begins with "morvathen" in any ASCII case: such entries are never written.
bool is_launcher_entry(std::string_view name);

// The name of a package entry, normalised and then in the one form of a relative path (empty
// and "." components dropped, so that the launcher-entry rule sees the name the file system
// sees). "badPackage" with the name as detail when it is no plain relative path (see
// file_name.hpp), or when it has a blocked type without being a program file or a launcher
// entry.
Result<std::string> checked_entry_name(std::string_view stored_name);

}  // namespace morvathen::duskglass
