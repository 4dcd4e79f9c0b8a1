#include "app/platform/linux/x11_ticket_typer.hpp"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/platform/linux/x11_windows.hpp"
#include "core/basics/utf16.hpp"

namespace morvathen::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Windows may vanish while they are examined; errors on our own connections are expected and
// ignored, the others go to the handler that was there before (GDK's in the launcher).
std::mutex g_displays_mutex;
std::set<Display*> g_our_displays;
XErrorHandler g_previous_handler = nullptr;

int ignore_our_errors(Display* display, XErrorEvent* event) {
    {
        std::lock_guard lock(g_displays_mutex);
        if (g_our_displays.contains(display)) {
            return 0;
        }
    }
    return g_previous_handler ? g_previous_handler(display, event) : 0;
}

class Connection {
public:
    explicit Connection(const std::string& name)
        : m_display(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {
        if (!m_display) {
            return;
        }
        static std::once_flag installed;
        std::call_once(installed, [] { g_previous_handler = XSetErrorHandler(ignore_our_errors); });
        std::lock_guard lock(g_displays_mutex);
        g_our_displays.insert(m_display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (!m_display) {
            return;
        }
        XCloseDisplay(m_display);
        std::lock_guard lock(g_displays_mutex);
        g_our_displays.erase(m_display);
    }
    Display* get() const { return m_display; }

private:
    Display* m_display;
};

struct Stroke {
    KeyCode key;
    bool press;
};

std::optional<std::uint64_t> parent_process(std::uint64_t id) {
    std::ifstream in("/proc/" + std::to_string(id) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The name in parentheses may hold spaces; the parent follows the state after it.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::uint64_t parent = 0;
    char state = 0;
    std::istringstream fields(stat.substr(close + 1));
    if (!(fields >> state >> parent)) {
        return std::nullopt;
    }
    return parent;
}

// Wrappers such as a `startWith` script start the game in a process of their own.
bool belongs_to(std::uint64_t window_process, std::uint64_t game_process) {
    for (int depth = 0; depth < 64 && window_process > 1; ++depth) {
        if (window_process == game_process) {
            return true;
        }
        auto parent = parent_process(window_process);
        if (!parent) {
            return false;
        }
        window_process = *parent;
    }
    return false;
}

std::optional<Window> parent_window(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &list, &count)) {
        return std::nullopt;
    }
    if (list) {
        XFree(list);
    }
    if (parent == 0 || window == root) {
        return std::nullopt;
    }
    return parent;
}

// Only the game's own process (or one it started, as Wine and wrappers do) counts: a window
// titled like the game may be another client's, and the ticket must never reach it.
std::optional<Window> find_game_window(Display* display, const TypingTarget& target) {
    return x11::find_window(
        display, [&](std::uint64_t owner) { return belongs_to(owner, target.process_id); });
}

bool has_focus(Display* display, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (std::optional<Window> at = focus; at && *at > PointerRoot;
         at = parent_window(display, *at)) {
        if (*at == window) {
            return true;
        }
    }
    return false;
}

bool window_manager_runs(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool present =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data && count == 1;
    if (data) {
        XFree(data);
    }
    return present;
}

void activate(Display* display, Window window) {
    if (window_manager_runs(display)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // asked for by the user's own tool, not an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        XRaiseWindow(display, window);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    }
    XSync(display, False);
}

// The key and shift level that type the keysym in the active layout group.
std::optional<std::pair<KeyCode, bool>> key_for(Display* display, KeySym keysym, int group) {
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    for (int shift = 0; shift < 2; ++shift) {
        for (int code = lowest; code <= highest; ++code) {
            const auto key = static_cast<KeyCode>(code);
            if (XkbKeycodeToKeysym(display, key, group, shift) == keysym) {
                return std::pair{key, shift == 1};
            }
        }
    }
    return std::nullopt;
}

std::optional<KeySym> keysym_for(char32_t character) {
    if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF)) {
        return character;
    }
    if (character > 0xFF) {
        return 0x01000000 | character;
    }
    return std::nullopt;
}

// Every stroke of the ticket and Return, or nothing when the layout lacks a character.
std::optional<std::vector<Stroke>> strokes_for(Display* display, std::string_view ticket) {
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const int group = state.group;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    const auto characters = utf8_to_utf32(ticket);
    if (enter == 0 || !characters) {
        return std::nullopt;
    }
    std::vector<Stroke> strokes;
    for (const char32_t character : *characters) {
        const auto keysym = keysym_for(character);
        const auto key = keysym ? key_for(display, *keysym, group) : std::nullopt;
        if (!key || (key->second && shift == 0)) {
            return std::nullopt;
        }
        if (key->second) {
            strokes.push_back({shift, true});
        }
        strokes.push_back({key->first, true});
        strokes.push_back({key->first, false});
        if (key->second) {
            strokes.push_back({shift, false});
        }
    }
    strokes.push_back({enter, true});
    strokes.push_back({enter, false});
    return strokes;
}

void wipe(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = 0;
    }
    text.clear();
}

class X11TicketTyper final : public TicketTyper {
public:
    X11TicketTyper(std::string display, TypingTimings timings, TypingSleep sleep)
        : m_display(std::move(display)), m_timings(timings), m_sleep(std::move(sleep)) {}

    TypingOutcome type_ticket(const TypingTarget& target, std::string ticket) override {
        const auto outcome = run(target, ticket);
        wipe(ticket);
        return outcome;
    }

private:
    TypingOutcome run(const TypingTarget& target, const std::string& ticket) {
        const auto started = Clock::now();
        const auto in_time = [&] { return Clock::now() - started <= m_timings.window_limit; };
        Connection connection(m_display);
        Display* display = connection.get();
        int event_base = 0;
        int error_base = 0;
        int major = 0;
        int minor = 0;
        if (!display || !XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
            return TypingOutcome::no_display;
        }
        while (in_time()) {
            const auto window = find_game_window(display, target);
            m_sleep(TypingPause::poll, m_timings.poll);
            if (!window) {
                continue;
            }
            // X11 has no notion of a program idle for input; a shown window whose requests the
            // server has all handled is the closest sign, then the login screen gets its time.
            wait_until_shown(display, *window);
            m_sleep(TypingPause::settle, m_timings.settle);
            if (!has_focus(display, *window)) {
                activate(display, *window);
                m_sleep(TypingPause::activate, m_timings.activate);
            }
            const auto strokes = strokes_for(display, ticket);
            if (!strokes) {
                return TypingOutcome::cannot_type;
            }
            if (!in_time() || !has_focus(display, *window)) {
                return TypingOutcome::lost_focus;
            }
            for (const auto& stroke : *strokes) {
                XTestFakeKeyEvent(display, stroke.key, stroke.press ? True : False, CurrentTime);
            }
            XSync(display, False);
            return TypingOutcome::typed;
        }
        return TypingOutcome::no_window;
    }

    void wait_until_shown(Display* display, Window window) {
        const auto started = Clock::now();
        XSync(display, False);
        while (!x11::is_visible(display, window) && Clock::now() - started < m_timings.idle_limit) {
            m_sleep(TypingPause::idle, m_timings.poll);
        }
    }

    std::string m_display;
    TypingTimings m_timings;
    TypingSleep m_sleep;
};

}  // namespace

std::unique_ptr<TicketTyper> make_x11_ticket_typer(std::string display, TypingTimings timings,
                                                   TypingSleep sleep) {
    return std::make_unique<X11TicketTyper>(std::move(display), timings, std::move(sleep));
}

std::unique_ptr<TicketTyper> make_ticket_typer(TypingTimings timings, TypingSleep sleep) {
    return make_x11_ticket_typer({}, timings, std::move(sleep));
}

}  // namespace morvathen::platform
