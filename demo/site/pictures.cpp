#include "demo/site/pictures.hpp"

#include <array>
#include <string>

#include "demo/site/markup.hpp"

namespace morvathen::demo {

namespace {

struct Palette {
    const char* sky_top;
    const char* sky_bottom;
    const char* far_hill;
    const char* near_hill;
    const char* light;
};

constexpr std::array<Palette, 4> k_palettes = {{
    {"#1d2440", "#c9824a", "#3b3350", "#1a1726", "#ffd89a"},  // dusk over the hills
    {"#0c1f33", "#5f8fb3", "#2e4a63", "#13222f", "#e6f4ff"},  // a cold morning
    {"#2a0f2f", "#b3476b", "#4a1f45", "#1b0c1d", "#ffc2d1"},  // a red evening
    {"#10261c", "#7fa86a", "#2d4b32", "#112017", "#f4ffd0"},  // a green valley
}};

}  // namespace

// The caption stays above the bottom strip that a news card's wider crop cuts off.
std::string news_picture(unsigned seed, const std::string& caption) {
    const Palette& colours = k_palettes[seed % k_palettes.size()];
    const unsigned shift = (seed * 37) % 120;
    const unsigned sun_x = 120 + (seed * 97) % 400;
    const auto n = [](unsigned value) { return std::to_string(value); };
    const std::string w = std::to_string(k_picture_width);
    const std::string h = std::to_string(k_picture_height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\">" +
           "<defs><linearGradient id=\"s\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">" +
           "<stop offset=\"0\" stop-color=\"" + colours.sky_top + "\"/><stop offset=\"1\" " +
           "stop-color=\"" + colours.sky_bottom + "\"/></linearGradient></defs>" +
           "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"url(#s)\"/>" + "<circle cx=\"" +
           n(sun_x) + "\" cy=\"150\" r=\"38\" fill=\"" + colours.light + "\" opacity=\"0.85\"/>" +
           "<path d=\"M0 230 Q " + n(140 + shift) + " 140 " + n(300 + shift) + " 210 T " + w +
           " 190 V " + h + " H 0 Z\" fill=\"" + colours.far_hill + "\"/>" + "<path d=\"M0 290 Q " +
           n(220 - shift) + " 220 " + n(420 - shift) + " 280 T " + w + " 260 V " + h +
           " H 0 Z\" fill=\"" + colours.near_hill + "\"/>" +
           "<text x=\"24\" y=\"316\" font-family=\"sans-serif\" font-size=\"22\" fill=\"" +
           colours.light + "\">" + escape_markup(caption) + "</text></svg>";
}

}  // namespace morvathen::demo
