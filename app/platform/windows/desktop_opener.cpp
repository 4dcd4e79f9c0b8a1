#include <windows.h>
// shlobj.h and shellapi.h need the types of windows.h first.
#include <shellapi.h>
#include <shlobj.h>

#include "app/platform/opener.hpp"
#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace {

// ShellExecute answers a number above 32 when the program was started.
Result<> shell_open(const std::wstring& target, const std::string& what) {
    const auto started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (started <= 32) {
        return fail_system(windows::last_error(), "cannot open " + what);
    }
    return {};
}

// The shell's selection calls need COM on the calling thread, which may be any.
class ComScope {
public:
    ComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(m_result)) {
            CoUninitialize();
        }
    }

private:
    HRESULT m_result;
};

class DesktopOpener final : public Opener {
public:
    Result<> open_url(const std::string& url) override {
        return shell_open(windows::wide(url), url);
    }

    Result<> open_folder(const std::filesystem::path& folder) override {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            return fail_message("cannot open " + folder.string() + ": not a folder");
        }
        return shell_open(folder.wstring(), folder.string());
    }

    // Explorer opens the folder with the file selected; without it, the folder opens.
    Result<> show_file(const std::filesystem::path& file) override {
        const ComScope com;
        PIDLIST_ABSOLUTE item = nullptr;
        if (SUCCEEDED(SHParseDisplayName(file.c_str(), nullptr, &item, 0, nullptr)) && item) {
            const HRESULT shown = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
            CoTaskMemFree(item);
            if (SUCCEEDED(shown)) {
                return {};
            }
        }
        return open_folder(file.parent_path());
    }
};

}  // namespace

std::unique_ptr<Opener> make_desktop_opener() {
    return std::make_unique<DesktopOpener>();
}

}  // namespace morvathen::platform
