#include "tests/windows/child.hpp"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/platform/single_instance.hpp"
#include "app/platform/windows/wide.hpp"
#include "tests/windows/support.hpp"

namespace morvathen::windows_tests {

namespace {

std::string variable(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return "(unset)";
    }
    return platform::windows::narrow(std::wstring_view(value, length)).value_or("(invalid)");
}

}  // namespace

int run_child(int argc, char** argv) {
    const std::string role = argc >= 1 ? argv[0] : "";
    if (role == "report" && argc >= 2) {
        std::string report;
        report += "folder=" +
                  platform::windows::narrow(std::filesystem::current_path().wstring())
                      .value_or("(invalid)") +
                  "\n";
        report += "added=" + variable(L"MORVATHEN_TEST_ADDED") + "\n";
        report += "replaced=" + variable(L"MORVATHEN_TEST_REPLACED") + "\n";
        report += "kept=" + variable(L"MORVATHEN_TEST_KEPT") + "\n";
        report += std::string("console window=") + (GetConsoleWindow() ? "yes" : "no") + "\n";
        // Started without CREATE_NO_WINDOW, a console program shares its parent's console
        // (and a GUI parent's child would open a console window of its own). Windows shows
        // this; Wine gives a console program no window either way, so there it passes both ways.
        DWORD attached[16] = {};
        const DWORD count = GetConsoleProcessList(attached, 16);
        std::string others = "none";
        for (DWORD i = 0; i < count && i < 16; ++i) {
            if (attached[i] != GetCurrentProcessId()) {
                others = "some";
            }
        }
        report += "console shared with=" + others + "\n";
        write_file(std::filesystem::u8path(argv[1]), report);
        std::printf("standard output of the child\n");
        std::fprintf(stderr, "standard error of the child\n");
        return 7;
    }
    if (role == "sleep" && argc >= 2) {
        Sleep(static_cast<DWORD>(std::atoi(argv[1])));
        return 0;
    }
    if (role == "claim" && argc >= 2) {
        auto lock = platform::claim_single_instance(argv[1], argc >= 3 ? argv[2] : "");
        if (!lock) {
            return 2;
        }
        return *lock ? 1 : 0;
    }
    std::fprintf(stderr, "unknown child role\n");
    return 3;
}

}  // namespace morvathen::windows_tests
