#include "core/plan/plan_step.hpp"

namespace morvathen {

bool is_download_step(const PlanStep& step) {
    return step.kind == StepKind::patch || step.kind == StepKind::file;
}

Json write_record(const PlanStep& step) {
    return Json{{"kind", step_kind_text(step.kind)},
                {"name", step.name},
                {"size", step.size},
                {"from", write_value(step.from)},
                {"to", write_value(step.to)}};
}

Json write_record(const PatchStatus& status) {
    return Json{{"name", status.name},
                {"realms", write_value(status.realms)},
                {"state", status.state},
                {"version", write_value(status.version)},
                {"size", status.size}};
}

}  // namespace morvathen
