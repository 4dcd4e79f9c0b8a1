#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/platform/process_control.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;
namespace fs = std::filesystem;

std::optional<platform::ProcessInfo> find(const std::vector<platform::ProcessInfo>& list,
                                          std::uint64_t id) {
    const auto found = std::ranges::find(list, id, &platform::ProcessInfo::id);
    return found == list.end() ? std::nullopt : std::optional(*found);
}

bool same_name(const std::string& a, const std::string& b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

WINDOWS_TEST(ProcessStartsWithEnvironmentFolderAndOutputWithoutConsole) {
    const windows_tests::TempFolder temp;
    // A working folder whose name is not ASCII.
    const fs::path folder = temp.path() / L"jeu \u00e9t\u00e9";
    fs::create_directories(folder);
    const fs::path report = temp.path() / "report.txt";
    const fs::path output = temp.path() / "output.txt";
    // Windows' variable names ignore case: the addition replaces the inherited variable.
    const windows_tests::ScopedVariable replaced(L"Morvathen_Test_Replaced", L"old");
    const windows_tests::ScopedVariable kept(L"MORVATHEN_TEST_KEPT", L"inherited");

    const auto control = platform::make_process_control();
    auto started = control->start({
        .program = windows_tests::own_program(),
        .arguments = {"--child", "report", report.string()},
        .environment = {{"MORVATHEN_TEST_ADDED", "tab\there \xc3\xa9"},
                        {"MORVATHEN_TEST_REPLACED", "new"}},
        .working_folder = folder,
        .output = output,
    });
    CHECK(started.has_value());
    if (!started) {
        std::printf("  %s\n", started.error().chain_text().c_str());
        return;
    }
    const auto code = (*started)->wait();
    CHECK(code.has_value() && *code == 7);
    const std::string expected = "folder=" + folder.string() +
                                 "\nadded=tab\there \xc3\xa9\nreplaced=new\nkept=inherited\n"
                                 "console window=no\nconsole shared with=none\n";
    CHECK_EQ(windows_tests::read_file(report), expected);
    const std::string printed = windows_tests::read_file(output);
    CHECK(printed.find("standard output of the child") != std::string::npos);
    CHECK(printed.find("standard error of the child") != std::string::npos);
}

WINDOWS_TEST(ProcessStartFailuresNameTheProgram) {
    const windows_tests::TempFolder temp;
    struct Case {
        const char* name;
        platform::ProcessSpec spec;
    };
    const std::vector<Case> cases = {
        {"missing program", {.program = temp.path() / "Wow.exe"}},
        {"not a program", {.program = temp.path() / "notes.txt"}},
        {"missing working folder",
         {.program = windows_tests::own_program(),
          .arguments = {"--child", "sleep", "0"},
          .working_folder = temp.path() / "gone"}},
        {"output in a missing folder",
         {.program = windows_tests::own_program(),
          .arguments = {"--child", "sleep", "0"},
          .output = temp.path() / "gone" / "out.txt"}},
    };
    windows_tests::write_file(temp.path() / "notes.txt", "not a program");
    const auto control = platform::make_process_control();
    for (const auto& c : cases) {
        const windows_tests::CaseScope scope(c.name);
        const auto started = control->start(c.spec);
        CHECK(!started.has_value());
        if (!started) {
            CHECK_EQ(started.error().outermost().message,
                     "cannot start " + c.spec.program.string());
        }
    }
}

WINDOWS_TEST(ProcessListHasNamesAndFullPaths) {
    const auto control = platform::make_process_control();
    auto child = control->start(
        {.program = windows_tests::own_program(), .arguments = {"--child", "sleep", "3000"}});
    CHECK(child.has_value());
    if (!child) {
        return;
    }
    const auto list = control->list();
    for (const std::uint64_t id : {std::uint64_t{GetCurrentProcessId()}, (*child)->id()}) {
        const windows_tests::CaseScope scope("process " + std::to_string(id));
        const auto entry = find(list, id);
        CHECK(entry.has_value());
        if (entry) {
            CHECK(same_name(entry->name, "morvathen-windows-tests.exe"));
            CHECK(entry->executable.has_value());
            if (entry->executable) {
                CHECK(windows_tests::same_path(*entry->executable, windows_tests::own_program()));
            }
        }
    }
    const std::uint64_t ended = (*child)->id();
    const auto code = (*child)->wait();
    CHECK(code.has_value() && *code == 0);
    child->reset();
    // An ended process leaves the list once its last handle is closed.
    CHECK(!find(control->list(), ended).has_value());
}

WINDOWS_TEST(ProcessWaitGivesTheExitCodeOfAFailingProgram) {
    const auto control = platform::make_process_control();
    auto child = control->start(
        {.program = windows_tests::own_program(), .arguments = {"--child", "no such role"}});
    CHECK(child.has_value());
    if (child) {
        const auto code = (*child)->wait();
        CHECK(code.has_value() && *code == 3);
    }
}

}  // namespace
