#pragma once

namespace morvathen::platform {

// Registers the GIO types that the desktop facilities use from worker threads, and makes the
// desktop's proxy resolver. Called on the main thread before any other thread starts.
void register_gio_types();

}  // namespace morvathen::platform
