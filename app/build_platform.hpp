#pragma once

#include <string_view>

namespace morvathen {

// The system this build runs on, as the snapshot and the crash reports name it.
#if defined(_WIN32)
inline constexpr std::string_view k_build_platform = "windows";
#elif defined(__APPLE__)
inline constexpr std::string_view k_build_platform = "macos";
#else
inline constexpr std::string_view k_build_platform = "linux";
#endif

}  // namespace morvathen
