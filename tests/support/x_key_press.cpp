#include "tests/support/x_key_press.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

#include "app/platform/linux/x11_windows.hpp"

namespace morvathen::test {

bool press_keys_in_window(const std::string& display_name, std::uint64_t pid,
                          const std::vector<std::string>& keys) {
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(
        XOpenDisplay(display_name.c_str()), &XCloseDisplay);
    if (!display) {
        return false;
    }
    const auto window = platform::x11::find_window(
        display.get(), [pid](std::uint64_t owner) { return owner == pid; });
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
