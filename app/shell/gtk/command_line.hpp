#pragma once

#include <optional>
#include <string>

namespace morvathen::shell {

// The realm of `--play REALM` (the desktop entry's actions): the launcher chooses it and plays.
std::optional<std::string> realm_to_play(int argc, char** argv);

}  // namespace morvathen::shell
