#pragma once

#include <string_view>

namespace morvathen {

// True for a name that stays one entry of the folder it is joined to: not empty, not "." or
// "..", and without a separator, a drive or stream colon or NUL.
bool is_plain_file_name(std::string_view name);

}  // namespace morvathen
