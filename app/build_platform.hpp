#pragma once

#include <string_view>

namespace morvathen {

// The system this build runs on, as the snapshot and the crash reports name it, and the key of
// its package in a release description.
#if defined(_WIN32)
inline constexpr std::string_view k_build_platform = "windows";
inline constexpr std::string_view k_release_platform = "windows-x86_64";
#elif defined(__APPLE__)
inline constexpr std::string_view k_build_platform = "macos";
inline constexpr std::string_view k_release_platform = "macos";
#else
inline constexpr std::string_view k_build_platform = "linux";
inline constexpr std::string_view k_release_platform = "linux-x86_64";
#endif

}  // namespace morvathen
