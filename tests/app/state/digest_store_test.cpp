#include "app/state/digest_store.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/platform/file_identity.hpp"
#include "core/basics/digest_cache.hpp"
#include "core/basics/sha256.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/plan/patch_moves.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

// Hashes as the launcher does and counts the files it had to read.
class CountingDigests final : public FileDigests {
public:
    std::optional<std::string> sha256(const fs::path& path) override {
        ++m_reads;
        return HashedDigests().sha256(path);
    }
    int reads() const { return m_reads; }
    void reset() { m_reads = 0; }

private:
    std::atomic<int> m_reads{0};
};

class DigestStoreTest : public ::testing::Test {
protected:
    // Files in a test are younger than the real settle time; none is asked for here.
    std::unique_ptr<DigestStore> open_store() {
        return std::make_unique<DigestStore>(m_state / "digests.json", std::chrono::nanoseconds(0),
                                             &m_hasher);
    }
    fs::path archive(std::string_view name, std::string_view content) const {
        return m_folder.write(fs::path("Data") / name, content);
    }

    test::TempDir m_folder;
    fs::path m_state = m_folder / "state";
    CountingDigests m_hasher;
};

TEST_F(DigestStoreTest, AFileThatHasNotChangedIsReadOnceAcrossCallsAndStarts) {
    const auto file = archive("patch-Y.MPQ", "published archive");
    {
        auto store = open_store();
        EXPECT_EQ(store->sha256(file), sha256_hex("published archive"));
        EXPECT_EQ(store->sha256(file), sha256_hex("published archive"));
        ASSERT_TRUE(store->save());
    }
    EXPECT_EQ(m_hasher.reads(), 1);
    auto next_start = open_store();
    EXPECT_EQ(next_start->sha256(file), sha256_hex("published archive"));
    EXPECT_EQ(m_hasher.reads(), 1);
}

TEST_F(DigestStoreTest, AChangedFileIsHashedAgain) {
    struct Case {
        const char* name;
        void (*change)(const fs::path& file);
    };
    const Case cases[] = {
        {"tampered in place, same size, a new modification time",
         [](const fs::path& file) {
             const auto modified = fs::last_write_time(file);
             test::write_file(file, "TAMPERED ARCHIVE!");
             fs::last_write_time(file, modified + std::chrono::seconds(5));
         }},
        {"replaced by a file of the same size and modification time (new inode and change time)",
         [](const fs::path& file) {
             const auto modified = fs::last_write_time(file);
             const auto other = file.parent_path() / "other";
             test::write_file(other, "TAMPERED ARCHIVE!");
             fs::last_write_time(other, modified);
             fs::rename(other, file);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = archive("patch-Y.MPQ", "published archive");
        ASSERT_EQ(fs::file_size(file), std::string_view("TAMPERED ARCHIVE!").size());
        auto store = open_store();
        ASSERT_EQ(store->sha256(file), sha256_hex("published archive"));
        ASSERT_TRUE(store->save());
        c.change(file);
        EXPECT_EQ(open_store()->sha256(file), sha256_hex("TAMPERED ARCHIVE!"));
        EXPECT_EQ(store->sha256(file), sha256_hex("TAMPERED ARCHIVE!"));
    }
}

TEST_F(DigestStoreTest, AMissingOrDamagedCacheFileIsIgnoredAndWrittenAfresh) {
    const auto file = archive("patch-Y.MPQ", "published archive");
    struct Case {
        const char* name;
        std::optional<std::string> content;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"garbage",
         "\x7f"
         "ELF\x02\x01"},
        {"cut short", R"({"format": 1, "files": {")" + file.generic_string() + R"(": {"size": 1)"},
        {"a wrong digest for another identity",
         R"({"format": 1, "files": {")" + file.generic_string() +
             R"(": {"size": 17, "modifiedNs": 1, "changedNs": 1, "inode": 1, "sha256": ")" +
             std::string(64, '0') + R"("}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_state);
        if (c.content) {
            test::write_file(m_state / "digests.json", *c.content);
        }
        auto store = open_store();
        EXPECT_EQ(store->sha256(file), sha256_hex("published archive"));
        ASSERT_TRUE(store->save());
        const auto written = DigestCache::from_text(test::read_file(m_state / "digests.json"));
        EXPECT_EQ(written.size(), 1u);
    }
}

TEST_F(DigestStoreTest, AnUnwritableCacheFileFailsTheSaveNotTheDigest) {
    const auto file = archive("patch-Y.MPQ", "published archive");
    fs::create_directories(m_state / "digests.json");  // a folder where the file should be
    auto store = open_store();
    EXPECT_EQ(store->sha256(file), sha256_hex("published archive"));
    EXPECT_FALSE(store->save());
}

// Status calls on the worker pool look up, hash, remember and save at the same time.
TEST_F(DigestStoreTest, ConcurrentLookUpsAndSavesLeaveOneWholeFile) {
    std::vector<fs::path> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(
            archive("patch-" + std::to_string(i) + ".MPQ", "archive " + std::to_string(i)));
    }
    constexpr int k_callers = 4;
    auto store = open_store();
    std::atomic<int> wrong{0};
    std::vector<std::jthread> callers;
    for (int t = 0; t < k_callers; ++t) {
        callers.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                for (std::size_t i = 0; i < files.size(); ++i) {
                    const auto& file = files[(i + static_cast<std::size_t>(t)) % files.size()];
                    if (store->sha256(file) != sha256_hex(test::read_file(file))) {
                        ++wrong;
                    }
                }
                // A download of this caller's own, so that every save has something to write.
                const auto own =
                    archive("own-" + std::to_string(t) + ".MPQ", std::to_string(round));
                store->remember_verified(own, sha256_hex(std::to_string(round)));
                if (!store->save()) {
                    ++wrong;
                }
            }
        });
    }
    callers.clear();
    EXPECT_EQ(wrong.load(), 0);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(DigestCache::from_text(test::read_file(m_state / "digests.json")).size(),
              files.size() + k_callers);
    for (const auto& entry : fs::directory_iterator(m_state)) {
        EXPECT_EQ(entry.path().filename(), "digests.json") << "left behind: " << entry.path();
    }
    // What was saved is what the next start finds, without reading any archive.
    const int reads = m_hasher.reads();
    auto next_start = open_store();
    for (const auto& file : files) {
        EXPECT_EQ(next_start->sha256(file), sha256_hex(test::read_file(file)));
    }
    EXPECT_EQ(m_hasher.reads(), reads);
}

TEST_F(DigestStoreTest, AVerifiedDownloadNeedsNoReadingAndEntriesOfGoneFilesAreDropped) {
    const auto file = archive("patch-Y.MPQ", "downloaded");
    const auto gone = archive("patch-Z.MPQ", "set aside");
    auto store = open_store();
    store->remember_verified(file, sha256_hex("downloaded"));
    EXPECT_EQ(store->sha256(gone), sha256_hex("set aside"));
    fs::remove(gone);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(DigestCache::from_text(test::read_file(m_state / "digests.json")).size(), 1u);
    EXPECT_EQ(open_store()->sha256(file), sha256_hex("downloaded"));
    EXPECT_EQ(m_hasher.reads(), 1);
}

// A realm switch renames archives aside and back: a rename changes the change time, and the
// digest would be dropped with it.
TEST_F(DigestStoreTest, AMovedArchiveKeepsItsDigestUnlessItChangedBeforeTheMove) {
    const auto kept = m_folder / "Morvathen" / "patches" / "patch-Y.MPQ";
    fs::create_directories(kept.parent_path());
    struct Case {
        const char* name;
        void (*before_move)(const fs::path& file);
        int reads_after;
    };
    const Case cases[] = {
        {"moved as it was", [](const fs::path&) {}, 1},
        {"tampered between the check and the move",
         [](const fs::path& file) {
             const auto modified = fs::last_write_time(file);
             test::write_file(file, "tampered archive!");
             fs::last_write_time(file, modified - std::chrono::seconds(5));
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_state);
        m_hasher.reset();
        const auto file = archive("patch-Y.MPQ", "published archive");
        auto store = open_store();
        ASSERT_EQ(store->sha256(file), sha256_hex("published archive"));
        const auto before = platform::file_identity(file);
        ASSERT_TRUE(before);
        c.before_move(file);
        fs::rename(file, kept);
        store->carry(file, *before, kept);
        EXPECT_EQ(store->sha256(kept), sha256_hex(test::read_file(kept)));
        EXPECT_EQ(m_hasher.reads(), c.reads_after);
        // What is kept for the new place holds across starts.
        ASSERT_TRUE(store->save());
        EXPECT_EQ(open_store()->sha256(kept), sha256_hex(test::read_file(kept)));
        EXPECT_EQ(m_hasher.reads(), c.reads_after);
    }
}

// The tidying after a play checks the set-aside archives through the same cache as `status`.
TEST_F(DigestStoreTest, TidyingTheWorkFolderReadsOnlyTheKeptArchivesThatChanged) {
    const auto game = m_folder / "game";
    const auto kept_w = keeping_folder(game) / "patch-W.MPQ";
    const auto kept_z = keeping_folder(game) / "patch-Z.MPQ";
    test::write_file(kept_w, "published W");
    test::write_file(kept_z, "published Z");
    const PatchManifest manifest{
        {"patch-W.MPQ", {.version = "w-1", .sha256 = sha256_hex("published W"), .size = 11}},
        {"patch-Z.MPQ", {.version = "z-1", .sha256 = sha256_hex("published Z"), .size = 11}},
    };
    {
        auto store = open_store();
        tidy_work_folder(game, manifest, store.get());
        ASSERT_TRUE(store->save());
    }
    EXPECT_EQ(m_hasher.reads(), 2);
    auto store = open_store();
    tidy_work_folder(game, manifest, store.get());
    EXPECT_EQ(m_hasher.reads(), 2) << "unchanged archives were read again";
    EXPECT_TRUE(fs::exists(kept_w));
    EXPECT_TRUE(fs::exists(kept_z));

    const auto modified = fs::last_write_time(kept_z);
    test::write_file(kept_z, "tampered  Z");
    fs::last_write_time(kept_z, modified + std::chrono::seconds(5));
    tidy_work_folder(game, manifest, store.get());
    EXPECT_EQ(m_hasher.reads(), 3);
    EXPECT_TRUE(fs::exists(kept_w));
    EXPECT_FALSE(fs::exists(kept_z)) << "a changed kept archive is no longer the published one";
}

}  // namespace
}  // namespace morvathen
