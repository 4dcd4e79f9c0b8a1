#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvathen::duskglass {

// `added.txt` of a backup: the names an install created, each ended by CR LF (an empty list
// gives a lone CR LF).
std::string added_list_text(const std::vector<std::string>& names);

// The names of an `added.txt` (or of the install journal, written alike): lines trimmed, empty
// ones skipped, each normalised as a package entry name and then in the one form of a relative
// path; names that are no plain relative path (see file_name.hpp) are dropped.
std::vector<std::string> added_list_names(std::string_view text);

}  // namespace morvathen::duskglass
