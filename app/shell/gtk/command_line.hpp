#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvathen::shell {

// The realm of `--play REALM` (the desktop entry's actions): the launcher chooses it and plays.
// A name with control characters is no realm's and is dropped.
std::optional<std::string> realm_to_play(int argc, char** argv);

// What a later start asks of the running launcher besides raising its window: to play the
// realm, or nothing.
std::string instance_request(const std::optional<std::string>& realm);

// The realm a later start's request asks to play, if any.
std::optional<std::string> realm_of_request(std::string_view request);

}  // namespace morvathen::shell
