// Builds other than test builds: the host only reads standard input.
#include "app/shell/host/serve.hpp"

namespace morvathen {

std::optional<int> serve_if_asked(int, char**) {
    return std::nullopt;
}

}  // namespace morvathen
