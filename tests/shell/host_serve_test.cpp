// The headless host serving the page and the commands over HTTP, as browser tests use it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/basics/json.hpp"
#include "tests/support/file_text.hpp"
#include "tests/support/spawned_process.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class HostServe : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = fs::temp_directory_path() /
                 ("morvathen-serve-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(m_home);
        auto environment = test::base_environment();
        environment["HOME"] = m_home.string();
        environment["MORVATHEN_SITE"] = "https://127.0.0.1:9";
        m_host = std::make_unique<test::SpawnedProcess>(test::SpawnedProcess::Options{
            .arguments = {MORVATHEN_HOST_BINARY, "--serve", "0"},
            .environment = environment,
            .stderr_file = {},
            .extra_fd = -1,
        });
        const auto first = m_host->read_line(60s);
        ASSERT_TRUE(first);
        const auto serving = parse_json(*first);
        ASSERT_TRUE(serving && serving->contains("serving")) << *first;
        const std::string address = (*serving)["serving"].get<std::string>();
        ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << address;
        m_port = std::stoi(address.substr(17));
    }

    void TearDown() override {
        m_host.reset();
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }

    httplib::Client client() const {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(60, 0);
        return client;
    }

    Json invoke(const std::string& body) {
        auto response = client().Post("/api/invoke", body, "application/json");
        EXPECT_TRUE(response);
        if (!response) {
            return nullptr;
        }
        EXPECT_EQ(response->get_header_value("Content-Type"), "application/json");
        auto json = parse_json(response->body);
        return json ? *json : Json(nullptr);
    }

    fs::path m_home;
    std::unique_ptr<test::SpawnedProcess> m_host;
    int m_port = 0;
};

TEST_F(HostServe, ServesThePageFiles) {
    const fs::path page = MORVATHEN_PAGE_DIR;
    auto http = client();
    for (const auto& entry : fs::recursive_directory_iterator(page)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const auto path = "/" + fs::relative(entry.path(), page).generic_string();
        SCOPED_TRACE(path);
        const auto response = http.Get(path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->body, test::file_text(entry.path()));
    }
    const auto index = http.Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(index->get_header_value("Content-Security-Policy")
                  .find("img-src 'self' data: https://127.0.0.1:9"),
              std::string::npos);
    const auto missing = http.Get("/no-such-file.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(HostServe, AnswersInitAndCommands) {
    const auto init = client().Get("/api/init");
    ASSERT_TRUE(init);
    EXPECT_EQ(parse_json(init->body).value_or(nullptr),
              Json::parse(R"({"site": "https://127.0.0.1:9", "platform": "linux"})"));

    const Json status = invoke(R"({"cmd": "status", "args": {"refresh": false}})");
    ASSERT_TRUE(status.contains("ok")) << dump_compact(status);
    EXPECT_EQ(status["ok"]["launcherVersion"], "0.1.40");

    for (const char* call : {R"({"cmd": "no_such_command", "args": {}})",
                             R"({"cmd": "status", "args": {"refresh": "true"}})",
                             R"({"cmd": "open", "args": {"what": "url", "url": "http://x"}})"}) {
        SCOPED_TRACE(call);
        const Json reply = invoke(call);
        EXPECT_TRUE(reply.contains("err") && reply["err"].is_string()) << dump_compact(reply);
    }
    const auto broken = client().Post("/api/invoke", "{not json", "application/json");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 400);
    // What a page of another site can send without asking first is refused.
    const auto plain =
        client().Post("/api/invoke", R"({"cmd": "pause", "args": {}})", "text/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 415);
}

TEST_F(HostServe, StreamsEventsToConnectedBrowsers) {
    std::atomic<bool> stop = false;
    std::mutex mutex;
    std::string received;
    std::thread reader([&] {
        httplib::Client events("127.0.0.1", m_port);
        events.set_read_timeout(30, 0);
        events.Get("/api/events", [&](const char* data, std::size_t size) {
            std::lock_guard lock(mutex);
            received.append(data, size);
            return !stop.load();
        });
    });
    // Events sent before a browser connects are not kept for it; send until one arrives.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    bool arrived = false;
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        const auto sent =
            client().Post("/api/emit", R"({"name": "game", "payload": true})", "application/json");
        ASSERT_TRUE(sent);
        std::this_thread::sleep_for(100ms);
        std::lock_guard lock(mutex);
        arrived = received.find("event: game\ndata: true\n\n") != std::string::npos;
    }
    EXPECT_TRUE(arrived) << received;
    client().Post("/api/emit", R"({"name": "progress", "payload": {"done": 1}})",
                  "application/json");
    const bool progressed = test::wait_until(
        [&] {
            std::lock_guard lock(mutex);
            return received.find("event: progress\ndata: {\"done\":1}\n\n") != std::string::npos;
        },
        30s);
    stop = true;
    reader.join();
    EXPECT_TRUE(progressed) << received;
}

TEST_F(HostServe, StopsOnTerminate) {
    ::kill(m_host->pid(), SIGTERM);
    EXPECT_EQ(m_host->wait(30s), 0);
}

}  // namespace
}  // namespace morvathen
