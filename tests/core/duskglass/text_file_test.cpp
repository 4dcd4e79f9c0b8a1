#include "core/duskglass/text_file.hpp"

#include <gtest/gtest.h>

#include "tests/support/duskglass_folder.hpp"

namespace morvathen::duskglass {
namespace {

TEST(TextFile, AFolderIsNoFile) {
    test::DuskglassFolder game;
    game.write("MistShade.ini/inside", "x");
    const auto read = read_file_bytes(game / "MistShade.ini");
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().full_text().starts_with("other|")) << read.error().full_text();
    game.write("plain.txt", "bytes");
    EXPECT_EQ(read_file_bytes(game / "plain.txt"), std::string("bytes"));
}

}  // namespace
}  // namespace morvathen::duskglass
