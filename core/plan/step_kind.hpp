#pragma once

#include <string_view>

namespace morvathen {

// What a plan step does. The play job branches on it; its text form is what the log, the
// `progress` event and the status snapshot's `pending` list show.
enum class StepKind {
    patch,        // download an archive into Data
    patch_aside,  // move an archive of another realm to the keeping folder
    patch_back,   // move a kept archive back into Data
    file,         // download a managed file
    file_aside,   // move a managed file of another realm aside
    file_back,    // move a set-aside managed file back
    realmlist,    // point the client's realm files at the chosen realm
    duskglass,    // install the mod's release
    setup,        // extract the mod's data from the game's archives
};

// "patch", "patchAside", "patchBack", "file", "fileAside", "fileBack", "realmlist", "duskglass",
// "setup".
std::string_view step_kind_text(StepKind kind);

}  // namespace morvathen
