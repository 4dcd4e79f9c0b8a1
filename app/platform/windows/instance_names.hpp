#pragma once

#include <string>

namespace morvathen::platform::windows {

// The names of the single-instance mutex and pipe. Both are per Windows session, so two
// players signed in on one machine each have their own launcher.
std::wstring instance_mutex_name(const std::string& app_id);
std::wstring instance_pipe_name(const std::string& app_id);

}  // namespace morvathen::platform::windows
