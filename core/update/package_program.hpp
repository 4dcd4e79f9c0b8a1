#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen::update {

// Succeeds when the entry names of a release package (checked relative paths) hold the
// launcher's program `program` where the install puts it back: at the package's top. A package
// without it would leave the old program to start again and offer the same update for ever.
Result<> check_holds_program(const std::vector<std::string>& entry_names, std::string_view program);

}  // namespace morvathen::update
