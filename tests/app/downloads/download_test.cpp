// The download engine against a real HTTPS site on loopback.
#include "app/downloads/download.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "core/basics/sha256.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

using test::HttpsSite;
using test::pattern_bytes;
using test::Route;

constexpr std::uint64_t k_mb = 1000 * 1000;

class DownloadTest : public ::testing::Test {
protected:
    DownloadTest() : m_config(m_site.config()) {}

    // A published archive of `size` pattern bytes at /patches/<name>.
    DownloadJob publish(const std::string& name, std::uint64_t size, Route route = {}) {
        route.content_type = "application/octet-stream";
        route.pattern_size = size;
        m_site.set("/patches/" + name, route);
        return job(name, size, sha256_hex(pattern_bytes(0, size)));
    }
    DownloadJob job(const std::string& name, std::uint64_t size, std::string sha256) {
        return {.url = m_site.base() + "/patches/" + name,
                .destination = m_temp / "game/Morvathen/download" / name,
                .size = size,
                .sha256 = std::move(sha256),
                .step = "patch",
                .name = name,
                .index = 1,
                .count = 3};
    }
    std::vector<Json> progress() {
        std::lock_guard lock(m_mutex);
        return m_progress;
    }
    std::string failure(const DownloadJob& job) {
        const DownloadHooks hooks{.paused = [this] { return m_paused.load(); },
                                  .progress =
                                      [this](const Progress& progress) {
                                          std::lock_guard lock(m_mutex);
                                          m_progress.push_back(write_record(progress));
                                      }};
        const auto outcome = download(m_config, job, hooks);
        m_last_chain = outcome ? "" : outcome.error().chain_text();
        return outcome ? "ok" : outcome.error().full_text();
    }

    // The largest `done` any progress event showed.
    std::uint64_t most_reported() {
        std::uint64_t most = 0;
        for (const auto& event : progress()) {
            most = std::max(most, event["done"].get<std::uint64_t>());
        }
        return most;
    }
    // For a download that must end by itself: one whose body runs on is stopped by a pause after
    // the deadline, and the answer says how much the site had sent by then.
    std::string failure_by_deadline(const DownloadJob& job) {
        auto outcome = std::async(std::launch::async, [&] { return failure(job); });
        if (outcome.wait_for(std::chrono::seconds(60)) == std::future_status::ready) {
            return outcome.get();
        }
        const auto sent = m_site.bytes_sent("/patches/" + job.name);
        m_paused.store(true);
        return "still running after 60 s with " + std::to_string(sent) + " bytes sent, then " +
               outcome.get();
    }

    HttpsSite m_site;
    SiteConfig m_config;
    test::TempDir m_temp;
    std::atomic<bool> m_paused{false};
    std::mutex m_mutex;
    std::vector<Json> m_progress;
    std::string m_last_chain;  // the failure of the last download, as the log tells it
};

TEST_F(DownloadTest, DownloadsVerifiesAndReportsProgress) {
    const auto job =
        publish("patch-Z.MPQ", 3 * k_mb, {.chunk_delay = std::chrono::milliseconds(1)});
    ASSERT_EQ(failure(job), "ok");
    EXPECT_EQ(test::read_file(job.destination), pattern_bytes(0, 3 * k_mb));
    EXPECT_FALSE(std::filesystem::exists(partial_path(job.destination)));

    const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("User-Agent"), "MorvathenLauncher/0.1.0");
    EXPECT_FALSE(requests[0].header("Range"));

    const auto events = progress();
    ASSERT_FALSE(events.empty());
    const auto& last = events.back();
    EXPECT_EQ(
        dump_compact(last),
        R"({"step":"patch","name":"patch-Z.MPQ","done":3000000,"total":3000000,"speed":0,"index":1,"count":3})");
    if (events.size() > 1) {
        EXPECT_EQ(events.front()["speed"], 0) << "one sample gives no speed";
    }
}

TEST_F(DownloadTest, ResumesThePartialFileWithARangeRequest) {
    const auto job =
        publish("patch-Z.MPQ", 25 * k_mb, {.chunk_delay = std::chrono::milliseconds(2)});
    test::write_file(partial_path(job.destination), pattern_bytes(0, 10 * k_mb));
    ASSERT_EQ(failure(job), "ok");
    EXPECT_EQ(sha256_file_hex(job.destination).value(), job.sha256);
    const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Range"), "bytes=10000000-");
    EXPECT_EQ(m_site.bytes_sent("/patches/patch-Z.MPQ"), 15 * k_mb);
    const auto events = progress();
    ASSERT_GE(events.size(), 2u);
    EXPECT_GT(events.front()["done"].get<std::uint64_t>(), 10 * k_mb);
}

TEST_F(DownloadTest, ServerIgnoringRangesGivesTheWholeFileAgain) {
    const auto job = publish("patch-Z.MPQ", 2 * k_mb, {.ranges = test::RangeMode::ignore});
    // Bytes that do not belong to the archive: a truncated restart must drop them.
    test::write_file(partial_path(job.destination), std::string(k_mb, 'x'));
    ASSERT_EQ(failure(job), "ok");
    EXPECT_EQ(test::read_file(job.destination), pattern_bytes(0, 2 * k_mb));
    EXPECT_EQ(m_site.bytes_sent("/patches/patch-Z.MPQ"), 2 * k_mb);
}

TEST_F(DownloadTest, PartialFileAsLongAsTheArchiveStartsOver) {
    const auto job = publish("patch-Z.MPQ", k_mb);
    test::write_file(partial_path(job.destination), std::string(k_mb, 'x'));
    ASSERT_EQ(failure(job), "ok");
    EXPECT_FALSE(m_site.requests_to("/patches/patch-Z.MPQ")[0].header("Range"));
    EXPECT_EQ(test::read_file(job.destination), pattern_bytes(0, k_mb));
}

TEST_F(DownloadTest, DigestInOtherLetterCaseIsAccepted) {
    auto job = publish("patch-Z.MPQ", 1000);
    for (auto& c : job.sha256) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(failure(job), "ok");
}

TEST_F(DownloadTest, FailuresLeaveTheRightFilesBehind) {
    const std::string address = m_site.base() + "/patches/patch-Z.MPQ: ";
    struct Case {
        const char* name;
        Route route;
        bool wrong_digest;
        std::string failure;
        std::string logged;  // how the log tells it
        bool partial_left;
    };
    const std::vector<Case> cases = {
        // A transfer cut short is no proof of damage: its bytes stay for the next run.
        {"body cut short",
         {.cut_after = 600 * 1000},
         false,
         "downloadCut|patch-Z.MPQ",
         "downloadCut: " + address + "transfer closed with 400000 bytes remaining",
         true},
        {"body ends early without a length",
         {.pattern_size = 0, .chunked = true},
         false,
         "downloadCut|patch-Z.MPQ",
         "downloadCut: " + address + "the body ended after 500000 of 1000000 bytes",
         true},
        {"wrong digest", {}, true, "damaged|patch-Z.MPQ", "damaged", false},
        {"not published",
         {.status = 404, .body = "missing"},
         false,
         "notPublished|patch-Z.MPQ",
         "notPublished",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_temp / "game");
        auto job = publish("patch-Z.MPQ", k_mb, c.route);
        if (c.route.chunked) {
            // Half the archive, sent without a length: the body simply ends.
            m_site.set("/patches/patch-Z.MPQ", {.content_type = "application/octet-stream",
                                                .pattern_size = k_mb / 2,
                                                .chunked = true});
        }
        if (c.route.status == 404) {
            m_site.set("/patches/patch-Z.MPQ", c.route);
        }
        if (c.wrong_digest) {
            job.sha256 = sha256_hex("something else");
        }
        EXPECT_EQ(failure(job), c.failure);
        EXPECT_TRUE(m_last_chain.starts_with(c.logged)) << m_last_chain;
        EXPECT_FALSE(std::filesystem::exists(job.destination));
        EXPECT_EQ(std::filesystem::exists(partial_path(job.destination)), c.partial_left);
    }
}

// A wrong or hostile address must not fill the disk: the body stops at the expected size.
TEST_F(DownloadTest, BodiesLongerThanTheSizeStopBeforeTheDisk) {
    constexpr std::uint64_t k_endless = 1000 * 1000 * k_mb;
    struct Case {
        const char* name;
        Route route;
        std::uint64_t partial;  // bytes of the archive already in the partial file
        bool refused_on_length;
    };
    // A slow body: had it been taken, a progress event would show it.
    const auto slow = std::chrono::milliseconds(20);
    const std::vector<Case> cases = {
        {"announced longer", {.pattern_size = k_endless, .chunk_delay = slow}, 0, true},
        {"resumed, announced longer than the rest",
         {.pattern_size = k_endless, .chunk_delay = slow},
         100 * 1000,
         true},
        {"no length, one byte more", {.pattern_size = k_mb + 1, .chunked = true}, 0, false},
        {"no length, endless", {.pattern_size = k_endless, .chunked = true}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_temp / "game");
        m_site.clear_requests();
        {
            std::lock_guard lock(m_mutex);
            m_progress.clear();
        }
        // The archive is the first megabyte of what the site sends.
        const auto job = publish("patch-Z.MPQ", k_mb);
        auto route = c.route;
        route.content_type = "application/octet-stream";
        m_site.set("/patches/patch-Z.MPQ", route);
        if (c.partial != 0) {
            test::write_file(partial_path(job.destination), pattern_bytes(0, c.partial));
        }
        EXPECT_EQ(failure_by_deadline(job), "damaged|patch-Z.MPQ");
        EXPECT_FALSE(std::filesystem::exists(job.destination));
        EXPECT_FALSE(std::filesystem::exists(partial_path(job.destination)));
        EXPECT_LE(most_reported(), k_mb) << "bytes past the size reached the partial file";
        if (c.refused_on_length) {
            EXPECT_TRUE(progress().empty()) << "the body was taken despite its length";
        }
        EXPECT_LT(m_site.bytes_sent("/patches/patch-Z.MPQ"), 64 * k_mb);
        const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].header("Range").has_value(), c.partial != 0);
    }
}

// A managed file without a declared size is bounded by the ceiling instead.
TEST_F(DownloadTest, UnsizedDownloadStopsAtTheCeiling) {
    struct Case {
        const char* name;
        Route route;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"endless without a length",
         {.pattern_size = 1000 * 1000 * k_mb, .chunked = true},
         "damaged|x.blp"},
        {"announced past the ceiling", {.pattern_size = 2 * k_mb}, "damaged|x.blp"},
        {"as long as the ceiling", {.pattern_size = k_mb, .chunked = true}, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_temp / "game");
        auto route = c.route;
        route.content_type = "application/octet-stream";
        m_site.set("/patches/x.blp", route);
        auto unsized = job("x.blp", 0, sha256_hex(pattern_bytes(0, k_mb)));
        unsized.ceiling = k_mb;
        EXPECT_EQ(failure_by_deadline(unsized), c.failure);
        EXPECT_LE(most_reported(), k_mb);
        EXPECT_FALSE(std::filesystem::exists(partial_path(unsized.destination)));
        EXPECT_EQ(std::filesystem::exists(unsized.destination), c.failure == "ok");
    }
}

TEST_F(DownloadTest, BodyCutShortResumesAtTheNextRun) {
    const auto job = publish("patch-Z.MPQ", 3 * k_mb, {.cut_after = k_mb});
    EXPECT_EQ(failure(job), "downloadCut|patch-Z.MPQ") << "the cut is a transfer error";
    ASSERT_EQ(std::filesystem::file_size(partial_path(job.destination)), k_mb);

    publish("patch-Z.MPQ", 3 * k_mb);
    ASSERT_EQ(failure(job), "ok");
    const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Range"), "bytes=1000000-");
    EXPECT_EQ(sha256_file_hex(job.destination).value(), job.sha256);
}

// Without a known size the partial file may already be whole; the site then refuses the range.
TEST_F(DownloadTest, RangeRefusedLooksAtThePartialFile) {
    struct Case {
        const char* name;
        std::string partial;
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {"whole archive", pattern_bytes(0, k_mb), 1},
        {"other bytes as long", std::string(k_mb, 'x'), 2},
        {"other bytes, longer", std::string(k_mb + 10, 'x'), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_temp / "game");
        m_site.clear_requests();
        auto job = publish("patch-Z.MPQ", k_mb);
        job.size = 0;
        test::write_file(partial_path(job.destination), c.partial);
        ASSERT_EQ(failure(job), "ok");
        EXPECT_EQ(test::read_file(job.destination), pattern_bytes(0, k_mb));
        EXPECT_FALSE(std::filesystem::exists(partial_path(job.destination)));
        const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_TRUE(requests.front().header("Range").has_value());
        EXPECT_FALSE(requests.back().header("Range").has_value() && c.requests > 1);
    }
}

TEST_F(DownloadTest, RefusesAddressesOutsideTheSiteBeforeAnyRequest) {
    const auto port_less = "https://" + m_site.config().host;
    for (const std::string& url : std::vector<std::string>{
             "http://127.0.0.1/patches/x", "https://elsewhere.example/patches/x",
             port_less + ".evil.example/x", port_less + "@evil.example/x",
             "http" + m_site.base().substr(5) + "/patches/x"}) {
        SCOPED_TRACE(url);
        auto bad = job("x.MPQ", 1, "00");
        bad.url = url;
        EXPECT_EQ(failure(bad), "badPackage|" + url);
    }
    EXPECT_TRUE(m_site.requests().empty());
}

TEST_F(DownloadTest, NoServerIsOffline) {
    auto job = publish("patch-Z.MPQ", 10);
    m_site.stop();
    EXPECT_EQ(failure(job), "offline|");
    // The log line carries what the HTTP client said.
    const auto outcome = download(m_config, job, {});
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().chain_text().starts_with(job.url + ": "))
        << outcome.error().chain_text();
}

// A site that stops sending must not hold the play for the request's hour: the download ends
// as a transfer error, and what arrived stays for the next try.
TEST_F(DownloadTest, ASiteThatStopsSendingEndsTheDownload) {
    using std::chrono::minutes;
    m_config.download_stall = std::chrono::seconds(1);
    struct Case {
        const char* name;
        Route route;
        std::string failure;
        bool partial_left;
    };
    const std::vector<Case> cases = {
        {"no answer at all", {.delay = minutes(10)}, "offline|", false},
        {"silent after its first piece",
         {.chunk_delay = minutes(10)},
         "downloadCut|patch-Z.MPQ",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_temp / "game");
        const auto job = publish("patch-Z.MPQ", k_mb, c.route);
        EXPECT_EQ(failure_by_deadline(job), c.failure);
        const auto part = partial_path(job.destination);
        ASSERT_EQ(std::filesystem::exists(part), c.partial_left);
        const auto kept = c.partial_left ? std::filesystem::file_size(part) : 0;

        publish("patch-Z.MPQ", k_mb);
        ASSERT_EQ(failure(job), "ok");
        const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(
            requests.back().header("Range"),
            c.partial_left ? std::optional("bytes=" + std::to_string(kept) + "-") : std::nullopt);
        EXPECT_EQ(sha256_file_hex(job.destination).value(), job.sha256);
    }
}

TEST_F(DownloadTest, PauseStopsAfterAChunkAndKeepsThePartialFile) {
    const auto job =
        publish("patch-Z.MPQ", 4 * k_mb, {.chunk_delay = std::chrono::milliseconds(5)});
    m_paused.store(true);
    EXPECT_EQ(failure(job), "paused|");
    const auto part = partial_path(job.destination);
    ASSERT_TRUE(std::filesystem::exists(part));
    const auto kept = std::filesystem::file_size(part);
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(test::read_file(part), pattern_bytes(0, kept));

    m_paused.store(false);
    ASSERT_EQ(failure(job), "ok");
    const auto requests = m_site.requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].header("Range"), "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(sha256_file_hex(job.destination).value(), job.sha256);
}

TEST_F(DownloadTest, LimitHoldsTheAverageSpeed) {
    auto job = publish("patch-Z.MPQ", 5 * k_mb);
    job.limit = 1000000;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(failure(job), "ok");
    // The limit is itself a time: five megabytes at one megabyte a second, on an idle machine as
    // on a loaded one. Nothing may arrive ahead of it but the rounding of the clock.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4950));
}

// Pause is itself a time: it answers within about a second whatever the limit; the margin is
// for a loaded machine.
TEST_F(DownloadTest, PauseAnswersPromptlyUnderALowLimit) {
    for (const std::uint64_t limit : {1000u, 20000u}) {
        SCOPED_TRACE(limit);
        std::filesystem::remove_all(m_temp / "game");
        m_paused.store(false);
        const std::string name = "patch-" + std::to_string(limit) + ".MPQ";
        auto job = publish(name, 2 * k_mb);
        job.limit = limit;
        auto outcome = std::async(std::launch::async, [&] { return failure(job); });
        ASSERT_TRUE(test::wait_until([&] { return m_site.bytes_sent("/patches/" + name) > 0; }))
            << "the download did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_paused.store(true);
        const auto answered = outcome.wait_for(std::chrono::seconds(5));
        EXPECT_EQ(answered, std::future_status::ready) << "pause is not seen under the limit";
        EXPECT_EQ(outcome.get(), "paused|");
    }
}

TEST(PartialPath, ReplacesTheExtension) {
    EXPECT_EQ(partial_path("/g/Morvathen/download/patch-Z.MPQ"),
              "/g/Morvathen/download/patch-Z.part");
    EXPECT_EQ(partial_path("/g/Morvathen/download/abc123"), "/g/Morvathen/download/abc123.part");
}

}  // namespace
}  // namespace morvathen
