#include "app/platform/process_control.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/play/game_process.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::platform {
namespace {

using std::filesystem::path;

std::string read_all(const path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of sleep under the given name, so that the system lists it by that name.
path sleeper(test::TempDir& folder, const path& relative) {
    const path copy = folder.path() / relative;
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file("/bin/sleep", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    return copy;
}

std::optional<ProcessInfo> find(const std::vector<ProcessInfo>& list, std::uint64_t id) {
    for (const auto& process : list) {
        if (process.id == id) {
            return process;
        }
    }
    return std::nullopt;
}

class Running {
public:
    explicit Running(std::unique_ptr<Process> process) : m_process(std::move(process)) {}
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() {
        ::kill(static_cast<pid_t>(m_process->id()), SIGKILL);
        (void)m_process->wait();
    }
    std::uint64_t id() const { return m_process->id(); }

private:
    std::unique_ptr<Process> m_process;
};

TEST(ProcessList, GameStartedFromTheFolderCounts) {
    test::TempDir folder;
    const auto control = make_process_control();
    struct Case {
        const char* name;
        path program;
        std::optional<std::string> game_dir;  // relative to the folder
        bool counts;
    };
    const std::vector<Case> cases = {
        {"from the game folder", "WoW/Wow.exe", "WoW", true},
        {"upper-case name", "Upper/WOW.EXE", "Upper", true},
        {"lower-case name", "lower/wow.exe", "lower", true},
        {"from another folder", "Copy/Wow.exe", "WoW", false},
        {"any folder without a game folder", "Copy2/Wow.exe", std::nullopt, true},
        {"another program", "WoW2/Launcher.exe", "WoW2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const path program = sleeper(folder, c.program);
        auto started = control->start({.program = program, .arguments = {"30"}});
        ASSERT_THAT(started, test::IsOk());
        Running running(std::move(*started));

        const auto listed = find(control->list(), running.id());
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->name, program.filename().string());
        EXPECT_EQ(listed->executable, program);
        std::optional<std::string> game_dir;
        if (c.game_dir) {
            game_dir = (folder.path() / *c.game_dir).string();
        }
        EXPECT_EQ(counts_as_game(listed->name, listed->executable, game_dir), c.counts);
    }
}

// Wine shows its loader as the executable and the Windows path as the first argument; the
// program is then found through the prefix's drive links.
TEST(ProcessList, WineProcessFoundThroughItsPrefix) {
    test::TempDir folder;
    const path prefix = folder.path() / "prefix";
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
    const path loader = sleeper(folder, "wine/wine64-preloader");
    const auto control = make_process_control();
    auto started = control->start(
        {.program = "/bin/bash",
         .arguments = {"-c", "exec -a 'C:\\Games\\WoW\\Wow.exe' \"$0\" 30", loader.string()},
         .environment = {{"WINEPREFIX", prefix.string()}}});
    ASSERT_THAT(started, test::IsOk());
    Running running(std::move(*started));

    // bash replaces itself with the loader; wait until the list shows that.
    std::optional<ProcessInfo> listed;
    for (int attempt = 0; attempt < 500; ++attempt) {
        listed = find(control->list(), running.id());
        if (listed && listed->name != "bash") {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->executable, prefix / "drive_c/Games/WoW/Wow.exe");
}

TEST(ProcessStart, ArgumentsEnvironmentFolderAndOutput) {
    test::TempDir folder;
    const auto control = make_process_control();
    const path output = folder.path() / "out.log";
    auto started = control->start({
        .program = "/bin/sh",
        .arguments = {"-c",
                      "echo \"$1|$MORVATHEN_EXTRA|$HOME|$(pwd)\"; read line || echo no input; "
                      "echo to error >&2; exit 3",
                      "sh", "first argument"},
        .environment = {{"MORVATHEN_EXTRA", "added"}, {"HOME", "/replaced"}},
        .working_folder = folder.path(),
        .output = output,
    });
    ASSERT_THAT(started, test::IsOk());
    const auto code = (*started)->wait();
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 3);
    EXPECT_EQ((*started)->wait().value_or(-1), 3) << "a second wait gives the same code";
    EXPECT_EQ(read_all(output), "first argument|added|/replaced|" + folder.path().string() +
                                    "\nno input\nto error\n");
}

TEST(ProcessStart, FailuresAndSignals) {
    test::TempDir folder;
    const auto control = make_process_control();

    const auto missing = control->start({.program = folder.path() / "nothing"});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().chain_text(), "cannot start " + (folder.path() / "nothing").string() +
                                                ": No such file or directory");

    const auto no_folder =
        control->start({.program = "/bin/true", .working_folder = folder.path() / "gone"});
    EXPECT_FALSE(no_folder);

    auto killed = control->start({.program = "/bin/sh", .arguments = {"-c", "kill -9 $$"}});
    ASSERT_TRUE(killed);
    EXPECT_EQ((*killed)->wait().value_or(-1), 128 + 9);
}

}  // namespace
}  // namespace morvathen::platform
