#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/basics/error.hpp"

namespace morvathen::demo {

// The bytes of a ZIP archive holding the (name, bytes) items in order, deflated.
Result<std::string> zip_bytes(const std::vector<std::pair<std::string, std::string>>& items);

}  // namespace morvathen::demo
