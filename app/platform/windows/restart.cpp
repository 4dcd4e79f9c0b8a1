#include "app/platform/restart.hpp"

#include <windows.h>

#include <string>

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

// Windows cannot start a program in place of a process: the new one starts, then this one ends.
Result<> replace_process(const std::filesystem::path& program) {
    std::wstring command_line = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        return fail_system(windows::last_error(), "cannot start " + program.string());
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    ExitProcess(0);
}

}  // namespace morvathen::platform
