#pragma once

#include <chrono>

#include "app/app.hpp"
#include "app/shell/gtk/main_window.hpp"

namespace morvathen::shell {

// In test builds (test_hook.cpp), lets a test drive the real window; in other builds
// (test_hook_off.cpp) it does nothing. The shell writes one JSON line per observation on
// standard output ({"loaded"}, {"raised"}, {"report"}, each with "ms" since start).
// MORVATHEN_TEST_SCRIPT holds JavaScript run once the page has loaded; it may call
// `window.webkit.messageHandlers.test.postMessage(x)`: {emit: name, payload} emits an event from
// a task thread, anything else is printed as {"report": x}. MORVATHEN_TEST_START_SCRIPT holds
// JavaScript run before the page's own scripts (to trace the start). The steps of the start
// are printed as {"trace": step}. The page's console messages go to standard output too.
class TestHook {
public:
    TestHook(MainWindow& window, App& app, std::chrono::steady_clock::time_point start);
    TestHook(const TestHook&) = delete;
    TestHook& operator=(const TestHook&) = delete;

    void raised();
    // Prints a step of the start that happened at `when`.
    void mark(std::string_view step,
              std::chrono::steady_clock::time_point when = std::chrono::steady_clock::now()) const;

private:
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                           gpointer self);
    void print(Json line,
               std::chrono::steady_clock::time_point when = std::chrono::steady_clock::now()) const;

    MainWindow& m_window;
    App& m_app;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace morvathen::shell
