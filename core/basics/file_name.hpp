#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen {

// The one check of every name that comes from outside (the site's archives and files, package
// entries, the install journal, pictures found on the disk) before it is joined to a folder.
// Windows, Wine and Linux must all read the name as the same single entry, so refused are:
// empty, "." and "..", a separator, NUL and every other control character, text that is not
// UTF-8, the characters Windows refuses (: * ? " < > |, the colon naming a drive or a stream),
// a final dot or space (Windows drops them), the device names (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0-COM9, LPT0-LPT9 and COM/LPT with a superscript digit, in any case, with or
// without an extension) and the form of a short name (up to six characters, "~" and a number),
// which Windows may resolve to another entry.
bool is_plain_file_name(std::string_view name);

// A relative path from outside ("/" or "\" between components) in its one form: "/" between
// components, empty and "." components dropped. Nothing when it begins with a separator, when
// no component remains or when one is not a plain file name.
std::optional<std::string> normal_relative_path(std::string_view path);

}  // namespace morvathen
