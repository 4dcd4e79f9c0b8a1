#include "app/shell/gtk/command_line.hpp"

#include <string_view>

namespace morvathen::shell {

std::optional<std::string> realm_to_play(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--play" && argv[i + 1][0] != '\0') {
            return std::string(argv[i + 1]);
        }
    }
    return std::nullopt;
}

}  // namespace morvathen::shell
