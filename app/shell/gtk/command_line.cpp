#include "app/shell/gtk/command_line.hpp"

#include <algorithm>

namespace morvathen::shell {

namespace {

constexpr std::string_view k_play = "play ";

// Keeps a request one line long, whatever the command line held.
bool is_plain_text(std::string_view text) {
    return std::ranges::none_of(
        text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
}

}  // namespace

std::optional<std::string> realm_to_play(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view realm = argv[i + 1];
        if (std::string_view(argv[i]) == "--play" && !realm.empty() && is_plain_text(realm)) {
            return std::string(realm);
        }
    }
    return std::nullopt;
}

std::string instance_request(const std::optional<std::string>& realm) {
    return realm ? std::string(k_play) + *realm : std::string();
}

std::optional<std::string> realm_of_request(std::string_view request) {
    if (!request.starts_with(k_play) || request.size() == k_play.size()) {
        return std::nullopt;
    }
    return std::string(request.substr(k_play.size()));
}

}  // namespace morvathen::shell
