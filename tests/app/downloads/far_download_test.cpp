// Downloads from a site far away: a CUBIC server behind an emulated long link (a few MiB each,
// so that every case runs in seconds).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <set>

#include "app/downloads/download.hpp"
#include "app/downloads/file_ranges.hpp"
#include "app/downloads/transfer.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/basics/sha256.hpp"
#include "tests/support/emulated_link.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/spawned_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

using test::EmulatedLink;
using test::LinkShape;
using test::pattern_bytes;
using test::Route;
using Side = EmulatedLink::Side;
using std::chrono::milliseconds;

constexpr std::uint64_t k_mib = 1024 * 1024;
// 200 ms round trip, 1 % loss each way, 40 Mbit/s.
const LinkShape k_far_lossy{milliseconds(100), 0.01, 40, 0};
const LinkShape k_far_clean{milliseconds(100), 0, 40, 0};
// Slow enough that a few MiB last the seconds the connections take to grow.
const LinkShape k_far_narrow{milliseconds(100), 0, 8, 0};

// The first and last byte a "bytes=a-b" or "bytes=a-" header asks for (b: none).
std::pair<std::uint64_t, std::optional<std::uint64_t>> asked(const std::string& range) {
    const auto dash = range.find('-');
    const auto first = std::stoull(range.substr(6, dash - 6));
    const auto last = range.substr(dash + 1);
    return {first, last.empty() ? std::nullopt : std::optional(std::stoull(last))};
}

class FarDownloadTest : public ::testing::Test {
protected:
    // Skips the test where no link can be made.
    bool start(const LinkShape& shape) {
        m_link = EmulatedLink::start(shape);
        if (!m_link) {
            return false;
        }
        {
            const EmulatedLink::Inside inside(*m_link, Side::server);
            m_site.emplace(
                test::SiteOptions{.address = m_link->address(Side::server), .congestion = "cubic"});
        }
        m_config = m_site->config();
        return true;
    }

    DownloadJob publish(const std::string& name, std::uint64_t size, Route route = {}) {
        route.content_type = "application/octet-stream";
        route.pattern_size = size;
        m_site->set("/patches/" + name, route);
        return job(name, size);
    }
    DownloadJob job(const std::string& name, std::uint64_t size) {
        return {.url = m_site->base() + "/patches/" + name,
                .destination = m_temp / "game/Morvathen/download" / name,
                .size = size,
                .sha256 = sha256_hex(pattern_bytes(0, size)),
                .step = "patch",
                .name = name,
                .index = 0,
                .count = 1};
    }
    std::string run(const DownloadJob& job) {
        const EmulatedLink::Inside inside(*m_link, Side::client);
        const DownloadHooks hooks{.paused = [this] { return m_paused.load(); }};
        const auto outcome = download(m_config, job, hooks);
        return outcome ? "ok" : outcome.error().chain_text();
    }
    std::set<int> connections(const std::string& path) const {
        std::set<int> ports;
        for (const auto& request : m_site->requests_to(path)) {
            ports.insert(request.remote_port);
        }
        return ports;
    }
    // Bytes of the ranges' written parts that the site served since its requests were cleared.
    std::uint64_t fetched_again(const FileRanges& kept) const {
        std::uint64_t again = 0;
        for (const auto& piece : m_site->served("/patches/patch-Z.MPQ")) {
            for (const auto& range : kept.ranges()) {
                const auto first = std::max(piece.first, range.first);
                const auto end = std::min(piece.first + piece.count, range.next);
                again += end > first ? end - first : 0;
            }
        }
        return again;
    }
    void expect_whole(const DownloadJob& job) {
        EXPECT_EQ(sha256_file_hex(job.destination).value_or(""), job.sha256);
        EXPECT_FALSE(std::filesystem::exists(partial_path(job.destination)));
        EXPECT_FALSE(std::filesystem::exists(ranges_path(job.destination)));
    }

    // Destroyed in reverse: the site's sockets go before the link they run over.
    std::unique_ptr<EmulatedLink> m_link;
    std::optional<test::HttpsSite> m_site;
    SiteConfig m_config;
    test::TempDir m_temp;
    std::atomic<bool> m_paused{false};
};

#define START_LINK(shape)                             \
    if (!start(shape)) {                              \
        GTEST_SKIP() << EmulatedLink::last_failure(); \
    }

TEST_F(FarDownloadTest, SharesALongLossyLinkAmongConnections) {
    START_LINK(k_far_lossy);
    const auto job = publish("patch-Z.MPQ", 4 * k_mib);
    ASSERT_EQ(run(job), "ok");
    expect_whole(job);
    const auto used = connections("/patches/patch-Z.MPQ");
    EXPECT_GT(used.size(), 1u);
    EXPECT_LE(used.size(), 16u);
}

TEST_F(FarDownloadTest, ASiteIgnoringRangesGetsOnePlainConnection) {
    START_LINK(k_far_clean);
    const auto job = publish("patch-Z.MPQ", 3 * k_mib, {.ranges = test::RangeMode::ignore});
    ASSERT_EQ(run(job), "ok");
    expect_whole(job);
    const auto requests = m_site->requests_to("/patches/patch-Z.MPQ");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].header("Range"));
    EXPECT_EQ(m_site->bytes_sent("/patches/patch-Z.MPQ"), 3 * k_mib);
}

// The first range asked for with an end is cut after `cut` bytes; the rest of it is asked for
// again from there.
TEST_F(FarDownloadTest, ARangeCutShortIsFetchedAgainFromWhereItStopped) {
    START_LINK(k_far_narrow);
    constexpr std::uint64_t k_cut = 100 * 1024;
    auto job = publish("patch-Z.MPQ", 4 * k_mib);
    std::atomic<bool> cut{false};
    m_site->set_handler("/patches/patch-Z.MPQ", [&](const test::SeenRequest& request) {
        Route route{.content_type = "application/octet-stream", .pattern_size = 4 * k_mib};
        const auto range = request.header("Range");
        if (range && asked(*range).second && !cut.exchange(true)) {
            route.cut_after = k_cut;
        }
        return route;
    });
    ASSERT_EQ(run(job), "ok");
    expect_whole(job);
    ASSERT_TRUE(cut.load()) << "the download never asked for a range with an end";

    std::optional<std::uint64_t> cut_first;
    bool asked_again = false;
    for (const auto& request : m_site->requests_to("/patches/patch-Z.MPQ")) {
        const auto range = request.header("Range");
        if (!range || !asked(*range).second) {
            continue;
        }
        if (!cut_first) {
            cut_first = asked(*range).first;
        } else if (asked(*range).first == *cut_first + k_cut) {
            asked_again = true;
        }
    }
    EXPECT_TRUE(asked_again) << "no request went on from byte " << *cut_first + k_cut;
}

// The first range asked for with an end sends one piece, then nothing: its connection is
// dropped while the others flow, and another takes the range on from there.
TEST_F(FarDownloadTest, AStalledConnectionIsReplaced) {
    START_LINK(k_far_narrow);
    m_config.connection_stall = milliseconds(1500);
    auto job = publish("patch-Z.MPQ", 4 * k_mib);
    std::atomic<bool> stalled{false};
    m_site->set_handler("/patches/patch-Z.MPQ", [&](const test::SeenRequest& request) {
        Route route{.content_type = "application/octet-stream", .pattern_size = 4 * k_mib};
        const auto range = request.header("Range");
        if (range && asked(*range).second && !stalled.exchange(true)) {
            route.chunk_delay = std::chrono::minutes(10);
        }
        return route;
    });
    ASSERT_EQ(run(job), "ok");
    expect_whole(job);
    ASSERT_TRUE(stalled.load());
    const auto requests = m_site->requests_to("/patches/patch-Z.MPQ");
    std::optional<std::uint64_t> stalled_first;
    bool taken_on = false;
    for (const auto& request : requests) {
        const auto range = request.header("Range");
        if (!range || !asked(*range).second) {
            continue;
        }
        if (!stalled_first) {
            stalled_first = asked(*range).first;
        } else if (asked(*range).first == *stalled_first + 64 * 1024) {
            taken_on = true;
        }
    }
    EXPECT_TRUE(taken_on) << "no request took the stalled range on after its first piece";
}

// The limit is for the sum of the connections, at any distance. At the server, what a limit
// allows is its rate since the first byte plus what the client's sockets hold ahead of the
// reader: a quarter of a second of the limit each, which the system doubles, for the few
// connections a limit this high needs; 2 MB covers four. The rate is also reached 200 ms away,
// where a buffer sized for a short round trip held a download to half its limit.
TEST_F(FarDownloadTest, TheLimitHoldsFarAway) {
    START_LINK(k_far_clean);
    constexpr std::uint64_t k_limit = 1000 * 1000;
    constexpr std::uint64_t k_ahead = 2 * k_limit;
    auto job = publish("patch-Z.MPQ", 6 * k_mib);
    job.limit = k_limit;
    ASSERT_EQ(run(job), "ok");
    expect_whole(job);
    const auto pieces = m_site->served("/patches/patch-Z.MPQ");
    ASSERT_FALSE(pieces.empty());
    const auto first = pieces.front().at;
    std::uint64_t sent = 0;
    std::uint64_t worst = 0;  // the most sent ahead of the limit
    for (const auto& piece : pieces) {
        sent += piece.count;
        const auto allowed = static_cast<std::uint64_t>(
            std::chrono::duration<double>(piece.at - first).count() * k_limit);
        worst = std::max(worst, sent > allowed ? sent - allowed : 0);
    }
    EXPECT_LE(worst, k_ahead) << "bytes served ahead of the limit";
    const double seconds = std::chrono::duration<double>(pieces.back().at - first).count();
    EXPECT_GE(static_cast<double>(sent) / seconds, 0.9 * k_limit)
        << "the download ran below its limit";
}

// A run killed with SIGKILL halfway leaves the partial file and its ranges; the next run asks
// for none of the bytes the ranges say are on the disk.
TEST_F(FarDownloadTest, AKilledRunResumesWithoutFetchingWhatIsOnDisk) {
    START_LINK((LinkShape{milliseconds(100), 0, 24, 0}));
    const auto job = publish("patch-Z.MPQ", 8 * k_mib);
    {
        auto environment = test::base_environment();
        environment["MORVATHEN_CHILD_DOWNLOAD"] = "1";
        environment["MORVATHEN_CHILD_NETNS"] = m_link->namespace_path(Side::client);
        environment["MORVATHEN_CHILD_SITE"] = m_site->base();
        environment["MORVATHEN_CHILD_CA"] = m_site->ca_file().string();
        environment["MORVATHEN_CHILD_URL"] = job.url;
        environment["MORVATHEN_CHILD_DESTINATION"] = job.destination.string();
        environment["MORVATHEN_CHILD_SIZE"] = std::to_string(job.size);
        environment["MORVATHEN_CHILD_SHA256"] = job.sha256;
        test::SpawnedProcess child(
            {.arguments = {"/proc/self/exe", "--gtest_filter=FarDownloadChild.Download"},
             .environment = environment,
             .stderr_file = m_temp / "child.log"});
        const bool halfway = test::wait_until(
            [&] {
                return std::filesystem::exists(ranges_path(job.destination)) &&
                       m_site->bytes_sent("/patches/patch-Z.MPQ") > job.size / 2;
            },
            std::chrono::seconds(60));
        ASSERT_TRUE(halfway) << "sent " << m_site->bytes_sent("/patches/patch-Z.MPQ")
                             << " bytes, ranges file there: "
                             << std::filesystem::exists(ranges_path(job.destination));
        ::kill(child.pid(), SIGKILL);
        ASSERT_TRUE(child.wait(std::chrono::seconds(10)));
    }
    const auto text = read_whole_file(ranges_path(job.destination));
    ASSERT_TRUE(text);
    const auto kept = FileRanges::read(*text, job.size, job.sha256);
    ASSERT_TRUE(kept) << kept.error().chain_text();
    ASSERT_FALSE(kept->complete());
    ASSERT_GT(kept->written(), 0u);
    m_site->clear_requests();

    ASSERT_EQ(run(job), "ok");
    expect_whole(job);
    EXPECT_EQ(fetched_again(*kept), 0u) << "bytes the ranges had on disk were fetched again";
}

// Pause stops every connection and keeps the ranges; the next run goes on from them.
TEST_F(FarDownloadTest, PauseKeepsTheRangesForTheNextRun) {
    START_LINK(k_far_narrow);
    const auto job = publish("patch-Z.MPQ", 4 * k_mib);
    auto outcome = std::async(std::launch::async, [&] { return run(job); });
    const bool split =
        test::wait_until([&] { return std::filesystem::exists(ranges_path(job.destination)); },
                         std::chrono::seconds(60));
    m_paused.store(true);
    EXPECT_EQ(outcome.get().substr(0, 6), "paused");
    ASSERT_TRUE(split) << "the download was never shared among connections";
    const auto text = read_whole_file(ranges_path(job.destination));
    ASSERT_TRUE(text);
    const auto kept = FileRanges::read(*text, job.size, job.sha256);
    ASSERT_TRUE(kept) << kept.error().chain_text();
    m_site->clear_requests();

    m_paused.store(false);
    ASSERT_EQ(run(job), "ok");
    expect_whole(job);
    EXPECT_EQ(fetched_again(*kept), 0u) << "bytes the ranges had on disk were fetched again";
}

// The download that the test above kills: runs only when that test starts it.
TEST(FarDownloadChild, Download) {
    if (!std::getenv("MORVATHEN_CHILD_DOWNLOAD")) {
        GTEST_SKIP() << "started by AKilledRunResumesWithoutFetchingWhatIsOnDisk";
    }
    const auto value = [](const char* name) { return std::string(std::getenv(name)); };
    const int target = ::open(value("MORVATHEN_CHILD_NETNS").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(target, 0);
    ASSERT_EQ(::setns(target, CLONE_NEWNET), 0);
    const auto config =
        make_site_config(value("MORVATHEN_CHILD_SITE"), value("MORVATHEN_CHILD_CA"));
    const DownloadJob job{.url = value("MORVATHEN_CHILD_URL"),
                          .destination = value("MORVATHEN_CHILD_DESTINATION"),
                          .size = std::stoull(value("MORVATHEN_CHILD_SIZE")),
                          .sha256 = value("MORVATHEN_CHILD_SHA256"),
                          .step = "patch",
                          .name = "child",
                          .index = 0,
                          .count = 1};
    EXPECT_TRUE(download(config, job, {}));
}

}  // namespace
}  // namespace morvathen
