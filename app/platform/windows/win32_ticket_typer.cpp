#include <windows.h>

#include <vector>

#include "app/platform/ticket_typer.hpp"
#include "app/platform/windows/wide.hpp"

namespace morvathen::platform {

namespace {

using Clock = std::chrono::steady_clock;

struct Search {
    DWORD process_id;
    HWND found = nullptr;
};

BOOL CALLBACK visit_window(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.process_id) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible window of the game's own process; never one found by its title, which another
// client (perhaps of another server) may carry too.
HWND find_game_window(const TypingTarget& target) {
    Search search{static_cast<DWORD>(target.process_id)};
    EnumWindows(visit_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

INPUT key_stroke(WORD key, WORD scan, bool press) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = scan;
    input.ki.dwFlags = press ? 0 : KEYEVENTF_KEYUP;
    return input;
}

// Every stroke of the ticket and Return in the window's layout, or nothing when the layout
// lacks a character.
std::optional<std::vector<INPUT>> strokes_for(HWND window, const std::string& ticket) {
    const HKL layout = GetKeyboardLayout(GetWindowThreadProcessId(window, nullptr));
    const std::wstring characters = windows::wide(ticket);
    if (characters.empty() != ticket.empty()) {
        return std::nullopt;
    }
    const auto scan_of = [&](WORD key) {
        return static_cast<WORD>(MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, layout));
    };
    std::vector<INPUT> strokes;
    for (const wchar_t character : characters) {
        const SHORT found = VkKeyScanExW(character, layout);
        if (found == -1 || (HIBYTE(found) & ~1) != 0) {
            return std::nullopt;
        }
        const WORD key = LOBYTE(found);
        const bool shift = (HIBYTE(found) & 1) != 0;
        if (shift) {
            strokes.push_back(key_stroke(VK_SHIFT, scan_of(VK_SHIFT), true));
        }
        strokes.push_back(key_stroke(key, scan_of(key), true));
        strokes.push_back(key_stroke(key, scan_of(key), false));
        if (shift) {
            strokes.push_back(key_stroke(VK_SHIFT, scan_of(VK_SHIFT), false));
        }
    }
    strokes.push_back(key_stroke(VK_RETURN, scan_of(VK_RETURN), true));
    strokes.push_back(key_stroke(VK_RETURN, scan_of(VK_RETURN), false));
    return strokes;
}

class Win32TicketTyper final : public TicketTyper {
public:
    Win32TicketTyper(TypingTimings timings, TypingSleep sleep)
        : m_timings(timings), m_sleep(std::move(sleep)) {}

    TypingOutcome type_ticket(const TypingTarget& target, std::string ticket) override {
        const auto outcome = run(target, ticket);
        SecureZeroMemory(ticket.data(), ticket.size());
        return outcome;
    }

private:
    TypingOutcome run(const TypingTarget& target, const std::string& ticket) {
        const auto started = Clock::now();
        const auto in_time = [&] { return Clock::now() - started <= m_timings.window_limit; };
        windows::Handle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE,
                                            static_cast<DWORD>(target.process_id)));
        while (in_time()) {
            const HWND window = find_game_window(target);
            m_sleep(TypingPause::poll, m_timings.poll);
            if (!window) {
                continue;
            }
            if (process.valid()) {
                WaitForInputIdle(process.get(), static_cast<DWORD>(m_timings.idle_limit.count()));
            }
            m_sleep(TypingPause::settle, m_timings.settle);
            if (GetForegroundWindow() != window) {
                SetForegroundWindow(window);
                m_sleep(TypingPause::activate, m_timings.activate);
            }
            auto strokes = strokes_for(window, ticket);
            if (!strokes) {
                return TypingOutcome::cannot_type;
            }
            if (!in_time() || GetForegroundWindow() != window) {
                return TypingOutcome::lost_focus;
            }
            SendInput(static_cast<UINT>(strokes->size()), strokes->data(), sizeof(INPUT));
            SecureZeroMemory(strokes->data(), strokes->size() * sizeof(INPUT));
            return TypingOutcome::typed;
        }
        return TypingOutcome::no_window;
    }

    TypingTimings m_timings;
    TypingSleep m_sleep;
};

}  // namespace

std::unique_ptr<TicketTyper> make_ticket_typer(TypingTimings timings, TypingSleep sleep) {
    return std::make_unique<Win32TicketTyper>(timings, std::move(sleep));
}

}  // namespace morvathen::platform
