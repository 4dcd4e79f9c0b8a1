#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/shell/assets/content_policy.hpp"
#include "app/shell/assets/embedded_assets.hpp"
#include "tests/support/file_text.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

TEST(EmbeddedAssets, HoldEveryFileOfThePageUnchanged) {
    const fs::path page = MORVATHEN_PAGE_DIR;
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(page)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        const auto path = fs::relative(entry.path(), page).generic_string();
        SCOPED_TRACE(path);
        const auto asset = load_asset("/" + path);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->body, test::file_text(entry.path()));
    }
    EXPECT_EQ(embedded_assets().size(), files);
    EXPECT_TRUE(std::ranges::is_sorted(embedded_assets(), {}, &EmbeddedAsset::path));
}

TEST(EmbeddedAssets, AnswerRequestPaths) {
    struct Case {
        const char* request;
        const char* mime;  // nullptr: not found
    };
    const Case cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html", "text/html; charset=utf-8"},
        {"index.html", "text/html; charset=utf-8"},
        {"/no-such-file.js", nullptr},
        {"/../index.html", nullptr},
        {"/INDEX.HTML", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const auto asset = load_asset(c.request);
        if (c.mime) {
            ASSERT_TRUE(asset);
            EXPECT_EQ(asset->mime, c.mime);
            EXPECT_NE(asset->body.find("<html"), std::string::npos);
        } else {
            ASSERT_FALSE(asset);
            EXPECT_EQ(asset.error().short_text(), "other|notFound");
        }
    }
}

TEST(EmbeddedAssets, CarryTheirMimeTypes) {
    for (const auto& asset : embedded_assets()) {
        SCOPED_TRACE(std::string(asset.path));
        const auto extension = fs::path(asset.path).extension().string();
        if (extension == ".js") {
            EXPECT_EQ(asset.mime, "text/javascript; charset=utf-8");
        } else if (extension == ".css") {
            EXPECT_EQ(asset.mime, "text/css; charset=utf-8");
        } else if (extension == ".woff2") {
            EXPECT_EQ(asset.mime, "font/woff2");
        } else if (extension == ".svg") {
            EXPECT_EQ(asset.mime, "image/svg+xml");
        } else if (extension == ".webp") {
            EXPECT_EQ(asset.mime, "image/webp");
        }
    }
}

TEST(ContentSecurityPolicy, AllowsPicturesFromTheSiteAndTheImageHosts) {
    EXPECT_EQ(content_security_policy("https://morvathen.example:8443",
                                      {"icons.example", "media.example"}),
              "default-src 'self'; img-src 'self' data: https://morvathen.example:8443 "
              "https://icons.example https://media.example; style-src 'self' 'unsafe-inline'; "
              "font-src 'self' data:; connect-src 'self'");
    EXPECT_EQ(build_image_hosts().size(), 3u);
}

}  // namespace
}  // namespace morvathen
