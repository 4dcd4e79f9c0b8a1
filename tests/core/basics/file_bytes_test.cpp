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

TEST(FileBytes, CopiesIntoFoldersItMakesAndOverAnOlderCopy) {
    const test::TempDir folder;
    const auto from = folder.write("a.ini", "new");
    folder.write("out/old/a.ini", "old");
    ASSERT_TRUE(copy_file_into(from, folder / "out/new/deeper/a.ini"));
    ASSERT_TRUE(copy_file_into(from, folder / "out/old/a.ini"));
    EXPECT_EQ(read_whole_file(folder / "out/new/deeper/a.ini"), "new");
    EXPECT_EQ(read_whole_file(folder / "out/old/a.ini"), "new");

    const auto missing = copy_file_into(folder / "missing.ini", folder / "out/b.ini");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().chain_text().find("missing.ini"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "out/b.ini"));
    // A file where a folder must go.
    EXPECT_FALSE(copy_file_into(from, folder / "a.ini/inside.ini"));
}

}  // namespace
}  // namespace morvathen
