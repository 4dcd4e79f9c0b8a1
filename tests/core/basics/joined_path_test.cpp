#include "core/basics/joined_path.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

constexpr std::string_view k_root = "Root";
constexpr std::string_view k_middle = "a b";
constexpr std::string_view k_leaf = "leaf.txt";

TEST(JoinedPath, JoinsWithSlashes) {
    static_assert(joined_path<k_root> == "Root");
    static_assert(joined_path<k_root, k_leaf> == "Root/leaf.txt");
    EXPECT_EQ((joined_path<k_root, k_middle, k_leaf>), "Root/a b/leaf.txt");
}

}  // namespace
}  // namespace morvathen
