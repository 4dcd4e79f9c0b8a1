#include "app/platform/single_instance.hpp"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace morvathen::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The runtime folder of this test alone, the old value put back after it.
class RuntimeFolder {
public:
    RuntimeFolder() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            m_old = old;
        }
        ::setenv("XDG_RUNTIME_DIR", m_folder.path().c_str(), 1);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;
    ~RuntimeFolder() {
        m_old ? ::setenv("XDG_RUNTIME_DIR", m_old->c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
    }
    const fs::path& path() const { return m_folder.path(); }

private:
    test::TempDir m_folder;
    std::optional<std::string> m_old;
};

// Serves the first request that reaches the lock within a generous wait.
std::future<std::optional<std::string>> serve_one(InstanceLock& lock) {
    return std::async(std::launch::async, [&lock]() -> std::optional<std::string> {
        pollfd wait{.fd = lock.request_fd(), .events = POLLIN, .revents = 0};
        if (::poll(&wait, 1, 60'000) <= 0) {
            return std::nullopt;
        }
        std::optional<std::string> served;
        lock.serve_request([&](std::string_view request) { served = std::string(request); });
        return served;
    });
}

TEST(SingleInstanceOnLinux, ASecondCopyHandsItsRequestToTheFirstAndStepsBack) {
    RuntimeFolder runtime;
    auto first = claim_single_instance("morvathen-test");
    ASSERT_TRUE(first && *first) << (first ? "another copy holds it" : first.error().chain_text());
    auto served = serve_one(**first);
    const auto second = claim_single_instance("morvathen-test", "play Frostmourne");
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, nullptr);
    EXPECT_EQ(served.get(), std::optional<std::string>("play Frostmourne"));
}

// A launcher that ended leaves nothing in the runtime folder, and the next one starts; one that
// was killed leaves its files, which do not stop the next one either.
TEST(SingleInstanceOnLinux, NothingIsLeftAtTheEndAndLeftoversDoNotBlock) {
    RuntimeFolder runtime;
    {
        auto first = claim_single_instance("morvathen-test");
        ASSERT_TRUE(first && *first);
        EXPECT_TRUE(fs::exists(runtime.path() / "morvathen-test.sock"));
        EXPECT_TRUE(fs::exists(runtime.path() / "morvathen-test.lock"));
    }
    EXPECT_TRUE(fs::is_empty(runtime.path()));

    test::write_file(runtime.path() / "morvathen-test.lock", "");
    test::write_file(runtime.path() / "morvathen-test.sock", "a killed copy's socket");
    auto next = claim_single_instance("morvathen-test");
    ASSERT_TRUE(next && *next) << (next ? "another copy holds it" : next.error().chain_text());
    auto served = serve_one(**next);
    EXPECT_EQ(claim_single_instance("morvathen-test", "raise").value(), nullptr);
    EXPECT_EQ(served.get(), std::optional<std::string>("raise"));
}

}  // namespace
}  // namespace morvathen::platform
