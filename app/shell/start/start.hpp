#pragma once

#include <memory>
#include <string>

#include "app/app.hpp"
#include "app/jobs/background.hpp"

namespace morvathen::shell {

// The launcher as a shell starts it, kept as long as the shell runs. Members end in reverse:
// the background work first, then the application, then what the build runs beside it.
struct Started {
    // What this build runs beside the launcher (the demo's site), or nothing.
    std::shared_ptr<void> beside;
    std::unique_ptr<App> app;
    Background background;
};

// Each build's start lives in one of the start_*.cpp files beside this one, which CMake picks.

// The identity of the folders this start keeps to; the single-instance lock goes by it too.
std::string start_folder_id();

// Sets the launcher up with this system's facilities and its own updater, then starts the
// background work: for the build's site, or in a demo build the demo.
Result<Started> start_launcher(EventSink& events);

// Every build's start for the build's site (start.cpp); the host without a page always uses it.
Result<Started> start_for_site(EventSink& events);

// The background work started on a set-up application: the last step of every start.
Started with_background(std::unique_ptr<App> app, std::shared_ptr<void> beside = {});

}  // namespace morvathen::shell
