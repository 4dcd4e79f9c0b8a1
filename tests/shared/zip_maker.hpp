#pragma once

#include <string>
#include <vector>

#include "tests/shared/transfer_site.hpp"

namespace morvathen::test {

// A ZIP archive's bytes holding the entries, each stored or deflated as it says, made in memory
// by libzip.
std::string make_zip(const std::vector<transfer_site::Entry>& entries);

}  // namespace morvathen::test
