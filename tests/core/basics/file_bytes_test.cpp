#include "core/basics/file_bytes.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

TEST(FileBytes, ReadsWholeFilesHeadsAndMissingOnes) {
    const test::TempDir folder;
    const auto file = folder.write("a.bin", std::string("ab\0cd", 5));
    EXPECT_EQ(read_whole_file(file), std::string("ab\0cd", 5));
    EXPECT_EQ(read_file_head(file, 2), "ab");
    EXPECT_EQ(read_file_head(file, 100), std::string("ab\0cd", 5));
    const auto missing = read_file_bytes(folder / "missing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, std::nullopt);
    EXPECT_FALSE(read_whole_file(folder / "missing"));
}

// A folder opens as a stream on Linux and its first read fails, as a /proc file does once its
// process is gone: the failure is a value, never an exception.
TEST(FileBytes, AReadErrorIsAFailureNotAnException) {
    const test::TempDir folder;
    EXPECT_NO_THROW({
        const auto read = read_whole_file(folder.path());
        EXPECT_FALSE(read);
    });
    EXPECT_NO_THROW(EXPECT_FALSE(read_file_head(folder.path(), 10)));
    EXPECT_NO_THROW(EXPECT_FALSE(read_file_bytes(folder.path())));
}

}  // namespace
}  // namespace morvathen
