#pragma once

#include <chrono>

#include "app/app.hpp"
#include "app/shell/gtk/main_window.hpp"

namespace morvathen::shell {

// Test builds only: lets a test drive the real window. The shell writes one JSON line per
// observation on standard output ({"loaded"}, {"raised"}, {"report"}, each with "ms" since
// start). MORVATHEN_TEST_SCRIPT holds JavaScript run once the page has loaded; it may call
// `window.webkit.messageHandlers.test.postMessage(x)`: {emit: name, payload} emits an event from
// a task thread, anything else is printed as {"report": x}.
class TestHook {
public:
    TestHook(MainWindow& window, App& app, std::chrono::steady_clock::time_point start);
    TestHook(const TestHook&) = delete;
    TestHook& operator=(const TestHook&) = delete;

    void raised();

private:
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                           gpointer self);
    void print(Json line) const;

    MainWindow& m_window;
    App& m_app;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace morvathen::shell
