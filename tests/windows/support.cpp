#include "tests/windows/support.hpp"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace morvathen::windows_tests {

TempFolder::TempFolder() {
    static std::atomic<int> counter = 0;
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, base);
    m_path =
        std::filesystem::path(base) / ("morvathen-test-" + std::to_string(GetCurrentProcessId()) +
                                       "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void write_file(const std::filesystem::path& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::filesystem::path own_program() {
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    return buffer;
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

ScopedVariable::ScopedVariable(const wchar_t* name, const wchar_t* value) : m_name(name) {
    wchar_t previous[4096] = {};
    const DWORD length = GetEnvironmentVariableW(name, previous, 4096);
    m_was_set = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    m_previous.assign(previous, length);
    SetEnvironmentVariableW(name, value);
}

ScopedVariable::~ScopedVariable() {
    SetEnvironmentVariableW(m_name.c_str(), m_was_set ? m_previous.c_str() : nullptr);
}

}  // namespace morvathen::windows_tests
