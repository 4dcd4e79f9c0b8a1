// The window's thread keeps answering the page while a command waits on a file, a program or
// the desktop: such commands run on the pools, one at a time in the order they came, never on
// that thread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

#include "app/app.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/platform/process_control.hpp"
#include "app/shell/host/main_queue.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_app.hpp"
#include "tests/support/wait_until.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

const std::string k_settings = "[MistShade]\r\nQuality=3\r\n";

// A desktop that may be slow to answer: while held, every call waits in it until let go.
class HeldOpener final : public platform::Opener {
public:
    Result<> open_url(const std::string& url) override { return record("url " + url); }
    Result<> open_folder(const fs::path& folder) override {
        return record("folder " + folder.string());
    }
    Result<> show_file(const fs::path& file) override { return record("show " + file.string()); }

    void hold() {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void let_go() {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    bool holding() const {
        std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }
    std::vector<std::string> opened() const {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }

private:
    Result<> record(std::string what) {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.wait(lock, [this] { return !m_held; });
        --m_waiting;
        m_opened.push_back(std::move(what));
        return {};
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    int m_waiting = 0;
    std::vector<std::string> m_opened;
};

class WindowThread : public ::testing::Test {
protected:
    WindowThread() {
        m_game.install_mod("0.7.0", k_settings);
        fs::create_directories(m_data);
        Prefs prefs;
        prefs.game_dir = m_game.path().string();
        auto opener = std::make_unique<HeldOpener>();
        m_opener = opener.get();
        Platform facilities;
        facilities.opener = std::move(opener);
        // Commands that look for a running game list processes: the real list holds none here.
        facilities.processes = platform::make_process_control();
        m_app = std::make_unique<App>(
            make_site_config("https://morvathen.example"),
            std::make_unique<AppState>(m_data / "prefs.json", m_data / "launcher.log", prefs,
                                       SiteData{}),
            std::move(facilities), nullptr, m_events);
        m_dispatcher = std::make_unique<Dispatcher>(*m_app, make_command_table(),
                                                    [this](std::function<void()> work) {
                                                        ++m_window_work;
                                                        m_window.post(std::move(work));
                                                    });
    }

    // Calls through the dispatcher as the window does; the answer comes on any thread.
    std::future<Reply> call(std::string_view name, Json args = Json::object()) {
        auto answer = std::make_shared<std::promise<Reply>>();
        auto future = answer->get_future();
        m_dispatcher->call(name, std::move(args),
                           [answer](Reply reply) { answer->set_value(std::move(reply)); });
        return future;
    }

    // A `pause` goes through the window's thread: it answers unless that thread is held.
    void expect_window_answers(const std::string& meanwhile) {
        auto pause = call("pause");
        EXPECT_TRUE(pause.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
            << "the window's thread gave no answer while " << meanwhile << " was under way";
    }

    test::DuskglassFolder m_game;
    test::TempDir m_temp;
    fs::path m_data = m_temp / "data";
    test::RecordingSink m_events;
    HeldOpener* m_opener = nullptr;
    std::unique_ptr<App> m_app;
    std::atomic<int> m_window_work{0};
    MainQueue m_window;  // the window's loop
    std::unique_ptr<Dispatcher> m_dispatcher;
};

TEST_F(WindowThread, OnlyCommandsThatNeverWaitRunOnIt) {
    struct Case {
        const char* name;
        Json args;
        bool on_window;
    };
    const std::vector<Case> cases = {
        {"read_settings", Json::object(), false},
        {"write_settings", {{"values", {{"Quality", "2"}}}}, false},
        {"open", {{"what", "game"}}, false},
        {"open", {{"what", "logs"}}, false},
        {"open", {{"what", "url"}, {"url", "https://morvathen.example/"}}, false},
        {"rollback_duskglass", Json::object(), false},
        {"uninstall_duskglass", Json::object(), false},
        {"pause", Json::object(), true},
        {"repair", Json::object(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + dump_compact(c.args));
        m_window_work = 0;
        call(c.name, c.args).get();
        EXPECT_EQ(m_window_work.load() == 1, c.on_window)
            << (c.on_window ? "it did not run on the window's thread"
                            : "it ran on the window's thread");
    }
    EXPECT_FALSE(m_game.has("MistShade.dll")) << "the uninstall did not run";
}

TEST_F(WindowThread, AnswersWhileTheDesktopIsSlowToOpenAFolder) {
    m_opener->hold();
    auto opening = call("open", Json{{"what", "game"}});
    ASSERT_TRUE(test::wait_until([&] { return m_opener->holding(); }))
        << "the open never reached the desktop";
    expect_window_answers("an open");
    // Commands that took turns on the window's thread still do: the write waits for the open.
    auto writing = call("write_settings", Json{{"values", {{"Quality", "1"}}}});
    expect_window_answers("an open and a write");
    EXPECT_TRUE(writing.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        << "the write ran beside the open";

    m_opener->let_go();
    EXPECT_TRUE(opening.get());
    const auto written = writing.get();
    ASSERT_THAT(written, test::IsOk());
    EXPECT_EQ(m_opener->opened(), std::vector<std::string>{"folder " + m_game.path().string()});
}

// A settings file on a disk that is slow to answer: a pipe that gives its bytes only when the
// test writes them.
TEST_F(WindowThread, AnswersWhileTheSettingsFileIsSlowToRead) {
    const auto settings = m_game / "MistShade.ini";
    fs::remove(settings);
    ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    auto reading = call("read_settings");
    expect_window_answers("a read of the settings");

    int pipe = -1;
    ASSERT_TRUE(test::wait_until([&] {
        pipe = ::open(settings.c_str(), O_WRONLY | O_NONBLOCK);
        return pipe >= 0;
    })) << "the settings file was never opened";
    EXPECT_EQ(::write(pipe, k_settings.data(), k_settings.size()),
              static_cast<ssize_t>(k_settings.size()));
    ::close(pipe);
    const auto answer = reading.get();
    ASSERT_THAT(answer, test::IsOk());
    EXPECT_EQ((*answer)["values"], (Json{{"Quality", "3"}}));
}

}  // namespace
}  // namespace morvathen
