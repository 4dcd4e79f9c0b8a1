#pragma once

namespace morvathen::shell {

// The launcher's whole life: single instance, setup, the window, the GTK loop. Returns the
// process's exit status.
int run_launcher(int argc, char** argv);

}  // namespace morvathen::shell
