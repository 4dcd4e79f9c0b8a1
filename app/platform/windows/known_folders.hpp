#pragma once

#include <windows.h>
// shlobj.h needs the types of windows.h first.
#include <shlobj.h>

#include <filesystem>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::platform::windows {

// A known folder of the signed-in user (FOLDERID_RoamingAppData and the like), whether or not
// it exists yet; fails when the system cannot say where it is.
Result<std::filesystem::path> known_folder(const KNOWNFOLDERID& id, std::string_view name);

}  // namespace morvathen::platform::windows
