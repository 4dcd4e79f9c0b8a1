#pragma once

#include "app/downloads/download.hpp"

namespace morvathen {

class App;

// The hooks of a download run by a job: the shared pause flag and `progress` events.
DownloadHooks download_hooks(App& app);

}  // namespace morvathen
