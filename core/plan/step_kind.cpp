#include "core/plan/step_kind.hpp"

namespace morvathen {

std::string_view step_kind_text(StepKind kind) {
    switch (kind) {
        case StepKind::patch:
            return "patch";
        case StepKind::patch_aside:
            return "patchAside";
        case StepKind::patch_back:
            return "patchBack";
        case StepKind::file:
            return "file";
        case StepKind::file_aside:
            return "fileAside";
        case StepKind::file_back:
            return "fileBack";
        case StepKind::realmlist:
            return "realmlist";
        case StepKind::duskglass:
            return "duskglass";
        case StepKind::setup:
            return "setup";
    }
    return "unknown";
}

}  // namespace morvathen
