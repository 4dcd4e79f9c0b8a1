#pragma once

#include <ostream>

#include "core/plan/step_kind.hpp"

namespace morvathen {

// Failed expectations name a step's kind as the log does, not by its number.
inline void PrintTo(StepKind kind, std::ostream* out) {
    *out << step_kind_text(kind);
}

}  // namespace morvathen
