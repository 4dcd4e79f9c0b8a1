#pragma once

#include <string>

namespace morvathen::demo {

// A landscape of our own drawing for the news (SVG, 640 by 360): hills under a sky whose
// colours and shapes follow `seed`, with `caption` written across the foreground.
std::string news_picture(unsigned seed, const std::string& caption);

inline constexpr int k_picture_width = 640;
inline constexpr int k_picture_height = 360;

}  // namespace morvathen::demo
