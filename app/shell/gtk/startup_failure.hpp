#pragma once

#include <string>

namespace morvathen::shell {

enum class Display { none, available };

// Tells the player that the launcher could not start: on standard error, and in a plain dialog
// when a display is available.
void report_startup_failure(const std::string& reason, Display display);

}  // namespace morvathen::shell
