#pragma once

#include <string>
#include <string_view>

namespace morvathen {

// The report without the player's account and computer names: "User:" and "Computer:" lines
// lose their value, and the user's folder name in paths through "Users" (Windows, macOS) or
// "home" (Unix paths seen through Wine's drive letters) becomes "***".
std::string scrub_crash_report(std::string_view report);

}  // namespace morvathen
