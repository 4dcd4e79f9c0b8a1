#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/platform/ticket_typer.hpp"
#include "app/platform/windows/wide.hpp"
#include "tests/windows/check.hpp"

namespace {

using namespace morvathen;
using namespace std::chrono_literals;

// A window of our own standing in for the game's login screen: it keeps the characters it
// receives and counts Return presses. Runs its own message loop on its own thread.
class LoginWindow {
public:
    explicit LoginWindow(const wchar_t* title) : m_title(title) {
        m_thread = std::thread([this] { run(); });
        std::unique_lock lock(m_mutex);
        m_ready.wait_for(lock, 30s, [&] { return m_window != nullptr || m_failed; });
    }
    ~LoginWindow() {
        if (m_window) {
            PostMessageW(m_window, WM_CLOSE, 0, 0);
        }
        m_thread.join();
    }
    HWND handle() const { return m_window; }
    std::wstring typed() {
        std::lock_guard lock(m_mutex);
        return m_typed;
    }
    int returns() {
        std::lock_guard lock(m_mutex);
        return m_returns;
    }
    // Waits until the text arrived, or gives up after a while; says what it saw either way.
    std::wstring wait_for(const std::wstring& text) {
        const auto give_up = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < give_up) {
            if (typed() == text && returns() > 0) {
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        return typed();
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<LoginWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_CHAR && w != L'\r') {
            std::lock_guard lock(self->m_mutex);
            self->m_typed.push_back(static_cast<wchar_t>(w));
            return 0;
        }
        if (self && message == WM_KEYDOWN && w == VK_RETURN) {
            std::lock_guard lock(self->m_mutex);
            ++self->m_returns;
            return 0;
        }
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, message, w, l);
    }

    void run() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"MorvathenTestLogin";
        RegisterClassW(&window_class);  // fails harmlessly when a former window registered it
        const HWND window =
            CreateWindowExW(0, L"MorvathenTestLogin", m_title, WS_OVERLAPPEDWINDOW, 10, 10, 320,
                            200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        {
            std::lock_guard lock(m_mutex);
            if (!window) {
                m_failed = true;
                m_ready.notify_all();
                return;
            }
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            ShowWindow(window, SW_SHOWNORMAL);
            UpdateWindow(window);
            m_window = window;
        }
        m_ready.notify_all();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    const wchar_t* m_title;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    HWND m_window = nullptr;
    bool m_failed = false;
    std::wstring m_typed;
    int m_returns = 0;
    std::thread m_thread;
};

// Short waits: the window is ours and already there.
constexpr platform::TypingTimings k_quick{
    .window_limit = 20s, .poll = 50ms, .idle_limit = 2s, .settle = 200ms, .activate = 300ms};

WINDOWS_TEST(TypingSendsTheTicketAndReturnToTheGameWindow) {
    LoginWindow login(L"Morvathen test login");
    CHECK(login.handle() != nullptr);
    if (!login.handle()) {
        return;
    }
    const auto typer = platform::make_ticket_typer(k_quick);
    const std::string ticket = "Tk-9f_A.b+Z";
    const auto outcome = typer->type_ticket({.process_id = GetCurrentProcessId()}, ticket);
    CHECK(outcome == platform::TypingOutcome::typed);
    const std::wstring seen = login.wait_for(L"Tk-9f_A.b+Z");
    CHECK(seen == L"Tk-9f_A.b+Z");
    if (seen != L"Tk-9f_A.b+Z") {
        std::printf("  the window received \"%s\"\n",
                    platform::windows::narrow(seen).value_or("?").c_str());
    }
    CHECK_EQ(login.returns(), 1);
}

WINDOWS_TEST(AWindowTitledLikeTheGameOfAnotherProcessReceivesNothing) {
    // Another client, perhaps of another server, carries the game's title.
    LoginWindow login(L"Morvathen test game");
    CHECK(login.handle() != nullptr);
    auto timings = k_quick;
    timings.window_limit = 300ms;
    const auto typer = platform::make_ticket_typer(timings);
    const auto outcome = typer->type_ticket({.process_id = 0xFFFFFFF0u}, "abc");
    CHECK(outcome == platform::TypingOutcome::no_window);
    std::this_thread::sleep_for(300ms);
    CHECK(login.typed().empty());
    CHECK_EQ(login.returns(), 0);
}

WINDOWS_TEST(TypingWithAnUntypableCharacterTypesNothing) {
    LoginWindow login(L"Morvathen test login");
    CHECK(login.handle() != nullptr);
    const auto typer = platform::make_ticket_typer(k_quick);
    // The first characters are typable; the last one has no key on any Western layout.
    const auto outcome =
        typer->type_ticket({.process_id = GetCurrentProcessId()}, "abc\xe6\xbc\xa2");
    CHECK(outcome == platform::TypingOutcome::cannot_type);
    std::this_thread::sleep_for(300ms);
    CHECK(login.typed().empty());
    CHECK_EQ(login.returns(), 0);
}

WINDOWS_TEST(TypingWithoutAWindowEndsAfterTheLimit) {
    std::atomic<int> polls = 0;
    const auto typer = platform::make_ticket_typer(
        {.window_limit = 300ms, .poll = 50ms},
        [&](platform::TypingPause pause, std::chrono::milliseconds duration) {
            polls += pause == platform::TypingPause::poll;
            std::this_thread::sleep_for(duration);
        });
    const auto outcome = typer->type_ticket({.process_id = 0xFFFFFFF0u}, "abc");
    CHECK(outcome == platform::TypingOutcome::no_window);
    CHECK(polls > 0);
}

WINDOWS_TEST(TypingStopsWhenTheWindowLosesTheForeground) {
    LoginWindow game(L"Morvathen test game");
    LoginWindow other(L"Another program");
    CHECK(game.handle() != nullptr && other.handle() != nullptr);
    if (!game.handle() || !other.handle()) {
        return;
    }
    // Both windows are this process's: the other one stays hidden until the typer has found the
    // game's, then comes to the front while the typer waits after bringing the game forward.
    ShowWindow(other.handle(), SW_HIDE);
    const auto typer = platform::make_ticket_typer(
        k_quick, [&](platform::TypingPause pause, std::chrono::milliseconds duration) {
            if (pause == platform::TypingPause::settle ||
                pause == platform::TypingPause::activate) {
                std::this_thread::sleep_for(duration);
                ShowWindow(other.handle(), SW_SHOW);
                SetForegroundWindow(other.handle());
                std::this_thread::sleep_for(duration);
            } else {
                std::this_thread::sleep_for(duration);
            }
        });
    const auto outcome = typer->type_ticket({.process_id = GetCurrentProcessId()}, "abc");
    CHECK(outcome == platform::TypingOutcome::lost_focus);
    std::this_thread::sleep_for(300ms);
    CHECK(game.typed().empty());
    CHECK(other.typed().empty());
}

}  // namespace
