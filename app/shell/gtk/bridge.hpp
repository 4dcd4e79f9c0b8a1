#pragma once

#include <functional>

#include "app/commands/dispatcher.hpp"
#include "app/shell/gtk/desktop_notifier.hpp"
#include "app/shell/gtk/main_window.hpp"

namespace morvathen::shell {

// The page's three channels to the shell, as script message handlers:
//   invoke.postMessage({cmd, args})   → a promise of '{"ok": answer}' or '{"err": "code|detail"}'
//   dialog.postMessage({kind, title}) → a promise of the chosen path as JSON, or 'null'
//   window.postMessage({action})      → "close", "minimize", "drag" or "raise"; "notify" with
//                                       `title` and `body` says them on the desktop
// Only the embedded page is served: a message from any other address is refused.
class Bridge {
public:
    // `after_reply` runs on the GTK thread after each command's answer has gone to the page.
    Bridge(MainWindow& window, Dispatcher& dispatcher, DesktopNotifier& notifier,
           std::function<void()> after_reply = {});
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

private:
    static gboolean on_invoke(WebKitUserContentManager*, JSCValue* message,
                              WebKitScriptMessageReply* reply, gpointer self);
    static gboolean on_dialog(WebKitUserContentManager*, JSCValue* message,
                              WebKitScriptMessageReply* reply, gpointer self);
    static void on_window(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    bool from_page() const;

    MainWindow& m_window;
    Dispatcher& m_dispatcher;
    DesktopNotifier& m_notifier;
    std::function<void()> m_after_reply;
};

}  // namespace morvathen::shell
