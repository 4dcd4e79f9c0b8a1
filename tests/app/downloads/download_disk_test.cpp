// Downloads onto a disk that fills up or cannot be written: a clear error, the game untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "app/downloads/download.hpp"
#include "core/basics/sha256.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/small_filesystem.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t k_archive_size = 3 * 1000 * 1000;

// Every file below `folder` but the download folder, with its bytes.
std::map<std::string, std::string> game_files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto relative = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_regular_file() && !relative.starts_with("Morvathen/download")) {
            files[relative] = test::read_file(entry.path());
        }
    }
    return files;
}

class DownloadDisk : public ::testing::Test {
protected:
    DownloadDisk() : m_app(m_site.config()) {
        m_site.set("/patches/patch-Z.MPQ",
                   {.content_type = "application/octet-stream", .pattern_size = k_archive_size});
    }

    // A game folder at `game` with an archive of its own.
    static void make_game(const fs::path& game) {
        test::make_client(game);
        test::write_file(game / "Data/patch-A.MPQ", test::pattern_bytes(5, 100 * 1000));
    }
    std::string download_into(const fs::path& game) {
        const auto outcome =
            download(m_site.config(),
                     {.url = m_site.base() + "/patches/patch-Z.MPQ",
                      .destination = game / "Morvathen/download/patch-Z.MPQ",
                      .size = k_archive_size,
                      .sha256 = sha256_hex(test::pattern_bytes(0, k_archive_size)),
                      .step = "patch",
                      .name = "patch-Z.MPQ"},
                     {});
        return outcome ? "ok" : outcome.error().full_text();
    }

    test::HttpsSite m_site;
    test::TestApp m_app;
};

TEST_F(DownloadDisk, FullDiskFailsClearlyAndLeavesTheGameAlone) {
    std::string why_not;
    const auto disk = test::SmallFilesystem::mount(1024 * 1024, why_not);
    if (!disk) {
        GTEST_SKIP() << "no small filesystem for a full disk: " << why_not;
    }
    const fs::path game = disk->path() / "game";
    make_game(game);
    const auto before = game_files(game);

    const std::string failed = download_into(game);
    EXPECT_TRUE(failed.starts_with("other|cannot write " + game.string() +
                                   "/Morvathen/download/patch-Z.part"))
        << failed;
    EXPECT_NE(failed.find("No space left on device"), std::string::npos) << failed;
    EXPECT_FALSE(fs::exists(game / "Morvathen/download/patch-Z.MPQ"));
    EXPECT_EQ(game_files(game), before);
}

TEST_F(DownloadDisk, ReadOnlyGameFolderIsLocked) {
    std::string why_not;
    std::unique_ptr<test::SmallFilesystem> disk;
    test::TempDir folder;
    fs::path game = folder / "game";
    if (::geteuid() == 0) {
        // Permissions do not stop root: a read-only filesystem does.
        disk = test::SmallFilesystem::mount(1024 * 1024, why_not);
        if (!disk) {
            GTEST_SKIP() << "running as root without a read-only filesystem: " << why_not;
        }
        game = disk->path() / "game";
    }
    make_game(game);
    const auto before = game_files(game);
    if (disk) {
        ASSERT_TRUE(disk->make_read_only(why_not)) << why_not;
    } else {
        fs::permissions(game, fs::perms::owner_read | fs::perms::owner_exec);
    }

    EXPECT_EQ(download_into(game), "locked|");
    EXPECT_FALSE(fs::exists(game / "Morvathen/download"));
    EXPECT_EQ(game_files(game), before);
    std::error_code ignored;
    fs::permissions(game, fs::perms::owner_all, ignored);
}

}  // namespace
}  // namespace morvathen
