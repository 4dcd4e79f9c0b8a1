#include "app/platform/linux/x11_windows.hpp"

#include <X11/Xatom.h>

namespace morvathen::platform::x11 {

std::optional<std::uint64_t> window_process(Display* display, Window window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::uint64_t> result;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
        result = static_cast<std::uint64_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) {
        XFree(data);
    }
    return result;
}

bool is_visible(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable && attributes.width > 1 && attributes.height > 1;
}

std::vector<Window> children(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &list, &count) && list) {
        result.assign(list, list + count);
    }
    if (list) {
        XFree(list);
    }
    return result;
}

std::optional<Window> find_window(Display* display,
                                  const std::function<bool(std::uint64_t)>& owned) {
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window window = pending.back();
        pending.pop_back();
        if (window != DefaultRootWindow(display) && is_visible(display, window)) {
            const auto owner = window_process(display, window);
            if (owner && owned(*owner)) {
                return window;
            }
        }
        for (const Window child : children(display, window)) {
            pending.push_back(child);
        }
    }
    return std::nullopt;
}

}  // namespace morvathen::platform::x11
