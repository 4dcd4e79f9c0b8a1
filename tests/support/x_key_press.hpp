#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvathen::test {

// Gives the focus to the shown window of process `pid` on `display` and presses the keys (X
// keysym names such as "Control_L", "F5") together, as a player would: each down in order, then
// up in reverse. False when the display or the window is not there.
bool press_keys_in_window(const std::string& display, std::uint64_t pid,
                          const std::vector<std::string>& keys);

}  // namespace morvathen::test
