#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace morvathen {

// Named path parts joined by "/" at compile time, so that a path constant names the constants it
// builds on instead of spelling them again.
template <const std::string_view&... parts>
struct JoinedPath {
    static constexpr std::size_t length = (parts.size() + ...) + sizeof...(parts) - 1;
    static constexpr std::array<char, length> text = [] {
        std::array<char, length> joined{};
        std::size_t at = 0;
        const auto add = [&](std::string_view part) {
            if (at > 0) {
                joined[at++] = '/';
            }
            for (const char c : part) {
                joined[at++] = c;
            }
        };
        (add(parts), ...);
        return joined;
    }();
    static constexpr std::string_view value{text.data(), text.size()};
};

template <const std::string_view&... parts>
inline constexpr std::string_view joined_path = JoinedPath<parts...>::value;

}  // namespace morvathen
