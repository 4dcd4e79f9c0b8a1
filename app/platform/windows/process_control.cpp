#include "app/platform/process_control.hpp"

#include <windows.h>
// tlhelp32.h needs the types of windows.h first.
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <map>

#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace {

std::optional<std::filesystem::path> image_path(DWORD id) {
    windows::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process.valid()) {
        return std::nullopt;
    }
    std::wstring buffer(32768, L'\0');
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &size)) {
        return std::nullopt;
    }
    buffer.resize(size);
    return std::filesystem::path(buffer);
}

// One argument quoted the way the C runtime's parser reads it back.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](wchar_t x, wchar_t y) { return std::towupper(x) < std::towupper(y); });
    }
};

// The launcher's environment block with the additions in place, sorted as Windows expects.
std::wstring environment_block(const std::vector<std::pair<std::string, std::string>>& additions) {
    std::map<std::wstring, std::wstring, NoCase> variables;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
            const std::wstring text(entry);
            const auto equals = text.find(L'=', 1);  // "=C:" entries start with '='
            if (equals != std::wstring::npos) {
                variables[text.substr(0, equals)] = text.substr(equals + 1);
            }
        }
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : additions) {
        variables[windows::wide(name)] = windows::wide(value);
    }
    std::wstring result;
    for (const auto& [name, value] : variables) {
        result += name + L"=" + value;
        result.push_back(L'\0');
    }
    result.push_back(L'\0');
    return result;
}

class WindowsProcess final : public Process {
public:
    WindowsProcess(windows::Handle handle, DWORD id) : m_handle(std::move(handle)), m_id(id) {}
    std::uint64_t id() const override { return m_id; }
    Result<int> wait() override {
        if (WaitForSingleObject(m_handle.get(), INFINITE) != WAIT_OBJECT_0) {
            return fail_system(windows::last_error(),
                               "cannot wait for process " + std::to_string(m_id));
        }
        DWORD code = 0;
        if (!GetExitCodeProcess(m_handle.get(), &code)) {
            return fail_system(windows::last_error(),
                               "cannot read the exit code of process " + std::to_string(m_id));
        }
        return static_cast<int>(code);
    }

private:
    windows::Handle m_handle;
    DWORD m_id;
};

class WindowsProcessControl final : public ProcessControl {
public:
    std::vector<ProcessInfo> list() override {
        std::vector<ProcessInfo> processes;
        windows::Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot.valid()) {
            return processes;
        }
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
             more = Process32NextW(snapshot.get(), &entry)) {
            processes.push_back({.id = entry.th32ProcessID,
                                 .name = windows::narrow(entry.szExeFile).value_or(""),
                                 .executable = image_path(entry.th32ProcessID)});
        }
        return processes;
    }

    Result<std::unique_ptr<Process>> start(const ProcessSpec& spec) override {
        std::wstring command_line = quoted(spec.program.wstring());
        for (const auto& argument : spec.arguments) {
            command_line += L" " + quoted(windows::wide(argument));
        }
        std::wstring environment = environment_block(spec.environment);

        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        windows::Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          &inheritable, OPEN_EXISTING, 0, nullptr));
        windows::Handle output(CreateFileW(
            spec.output ? spec.output->c_str() : L"NUL", GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
            spec.output ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!input.valid() || !output.valid()) {
            return fail_system(windows::last_error(), "cannot start " + spec.program.string());
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = output.get();
        startup.hStdError = output.get();
        PROCESS_INFORMATION created{};
        const wchar_t* folder = spec.working_folder.empty() ? nullptr : spec.working_folder.c_str();
        if (!CreateProcessW(spec.program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                            CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                            folder, &startup, &created)) {
            return fail_system(windows::last_error(), "cannot start " + spec.program.string());
        }
        CloseHandle(created.hThread);
        return std::make_unique<WindowsProcess>(windows::Handle(created.hProcess),
                                                created.dwProcessId);
    }
};

}  // namespace

std::unique_ptr<ProcessControl> make_process_control() {
    return std::make_unique<WindowsProcessControl>();
}

}  // namespace morvathen::platform
