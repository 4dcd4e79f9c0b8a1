#include "core/duskglass/text_file.hpp"

#include <gtest/gtest.h>

#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::duskglass {
namespace {

TEST(TextFile, AFolderIsNoFile) {
    test::DuskglassFolder game;
    game.write("MistShade.ini/inside", "x");
    const auto read = read_file_bytes(game / "MistShade.ini");
    ASSERT_THAT(read, test::HasCode("other"));
    game.write("plain.txt", "bytes");
    EXPECT_EQ(read_file_bytes(game / "plain.txt"), std::string("bytes"));
}

}  // namespace
}  // namespace morvathen::duskglass
