#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/basics/error.hpp"
#include "core/basics/utf16.hpp"

namespace morvathen::platform::windows {

// UTF-8 and Windows' UTF-16 strings; invalid input gives an empty string.
inline std::wstring wide(std::string_view utf8) {
    const auto utf16 = utf8_to_utf16(utf8);
    return utf16 ? std::wstring(utf16->begin(), utf16->end()) : std::wstring();
}

inline std::optional<std::string> narrow(std::wstring_view text) {
    return utf16_to_utf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline std::error_code last_error() {
    const DWORD code = GetLastError();
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
        return file_in_use_error();
    }
    return {static_cast<int>(code), std::system_category()};
}

// Closes a kernel handle when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    ~Handle() { reset(nullptr); }
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle) {
        if (valid()) {
            CloseHandle(m_handle);
        }
        m_handle = handle;
    }

private:
    HANDLE m_handle = nullptr;
};

}  // namespace morvathen::platform::windows
