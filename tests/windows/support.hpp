#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvathen::windows_tests {

// A new empty folder below the system's temporary folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);
// This test program's own path, for starting it again as a helper.
std::filesystem::path own_program();
// Windows compares paths ignoring case.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
// A UTF-16 environment variable set for this process, restored when the object goes.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const wchar_t* value);  // null value: unset
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::wstring m_name;
    std::wstring m_previous;
    bool m_was_set = false;
};

}  // namespace morvathen::windows_tests
