#pragma once

#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::duskglass {

// Backslashes become forward slashes, then leading slashes go.
std::string normalise_entry_name(std::string_view name);

// True when a normalised name stays inside the folder it is joined to: not empty, no ".."
// component, no ":" (which would name a drive or a stream on Windows) and no NUL.
bool stays_inside(std::string_view normalised_name);

// True for the 23 file types that can run code, by the lower-cased text after the last "." of
// the last path component.
bool has_blocked_type(std::string_view name);

// The five package paths that may carry a blocked type (compared exactly).
bool is_program_file(std::string_view name);

// True when the name begins with "morvathen" in any ASCII case: such entries are never written.
bool is_launcher_entry(std::string_view name);

// The normalised name of a package entry, or "badPackage" with that name when it is empty,
// has a ".." component or a ":" anywhere, or has a blocked type without being a program file
// or a launcher entry.
Result<std::string> checked_entry_name(std::string_view stored_name);

}  // namespace morvathen::duskglass
