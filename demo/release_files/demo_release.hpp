#pragma once

#include <map>
#include <string>

#include "core/basics/error.hpp"

namespace morvathen::demo {

// The files of the demo's release folder that are made rather than written by hand, by their
// paths in it: the realms' archives, the loose file, the mod's packages on both channels and the
// launcher's release (the running version: the demo's launcher is always up to date).
Result<std::map<std::string, std::string>> made_release_files();

}  // namespace morvathen::demo
