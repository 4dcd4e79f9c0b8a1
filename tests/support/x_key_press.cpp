#include "tests/support/x_key_press.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <optional>

namespace morvathen::test {

namespace {

std::optional<std::uint64_t> window_pid(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::uint64_t> pid;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
        pid = static_cast<std::uint64_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) {
        XFree(data);
    }
    return pid;
}

std::optional<Window> shown_window_of(Display* display, std::uint64_t pid) {
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        XWindowAttributes attributes;
        if (window_pid(display, window) == pid &&
            XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable) {
            return window;
        }
        Window root = 0;
        Window parent = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &list, &count) && list) {
            pending.insert(pending.end(), list, list + count);
        }
        if (list) {
            XFree(list);
        }
    }
    return std::nullopt;
}

}  // namespace

bool press_keys_in_window(const std::string& display_name, std::uint64_t pid,
                          const std::vector<std::string>& keys) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(
        XOpenDisplay(display_name.c_str()), &XCloseDisplay);
    if (!display) {
        return false;
    }
    const auto window = shown_window_of(display.get(), pid);
    if (!window) {
        return false;
    }
    XSetInputFocus(display.get(), *window, RevertToParent, CurrentTime);
    std::vector<KeyCode> codes;
    for (const auto& key : keys) {
        codes.push_back(XKeysymToKeycode(display.get(), XStringToKeysym(key.c_str())));
    }
    for (const KeyCode code : codes) {
        XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
    }
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(display.get(), *code, False, CurrentTime);
    }
    XSync(display.get(), False);
    return true;
}

}  // namespace morvathen::test
