#include "demo/site/screenshots.hpp"

// Each picture between two symbols of its own, read in by the assembler (demo/CMakeLists.txt
// names the folder and rebuilds this file when a picture changes).
// clang-format off
#define MORVATHEN_PICTURE(symbol, file)                                                   \
    asm(".pushsection .rodata\n"                                                         \
        ".global " #symbol "_begin, " #symbol "_end\n"                                   \
        ".hidden " #symbol "_begin, " #symbol "_end\n"                                   \
        #symbol "_begin:\n"                                                              \
        ".incbin \"" MORVATHEN_SCREENSHOTS_DIR "/" file "\"\n"                            \
        #symbol "_end:\n"                                                                \
        ".popsection\n");                                                                \
    extern "C" const char symbol##_begin[];                                              \
    extern "C" const char symbol##_end[];
// clang-format on

MORVATHEN_PICTURE(morvathen_first_run, "demo-first-run.png")
MORVATHEN_PICTURE(morvathen_game, "demo-game.png")
MORVATHEN_PICTURE(morvathen_graphics, "demo-graphics.png")
MORVATHEN_PICTURE(morvathen_news, "demo-news.png")

namespace morvathen::demo {

std::map<std::string, SiteFile> screenshot_files() {
    const auto picture = [](const char* begin, const char* end) {
        return SiteFile{"image/png", std::string(begin, end)};
    };
    return {
        {"/launcher/screenshots/demo-first-run.png",
         picture(morvathen_first_run_begin, morvathen_first_run_end)},
        {"/launcher/screenshots/demo-game.png", picture(morvathen_game_begin, morvathen_game_end)},
        {"/launcher/screenshots/demo-graphics.png",
         picture(morvathen_graphics_begin, morvathen_graphics_end)},
        {"/launcher/screenshots/demo-news.png", picture(morvathen_news_begin, morvathen_news_end)},
    };
}

}  // namespace morvathen::demo
