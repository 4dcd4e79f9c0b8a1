#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace morvathen::platform::x11 {

// The process a window says it belongs to (`_NET_WM_PID`), when it says.
std::optional<std::uint64_t> window_process(Display* display, Window window);

// Shown and larger than the 1×1 helper windows that Wine maps for input methods.
bool is_visible(Display* display, Window window);

std::vector<Window> children(Display* display, Window window);

// The first visible window whose process `owned` accepts. Window managers put each client window
// inside frames of their own, so the whole tree is walked rather than the root's children alone.
std::optional<Window> find_window(Display* display,
                                  const std::function<bool(std::uint64_t)>& owned);

}  // namespace morvathen::platform::x11
