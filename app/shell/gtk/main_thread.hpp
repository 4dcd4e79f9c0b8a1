#pragma once

#include <glib.h>

#include <functional>

namespace morvathen::shell {

// Runs `work` on the GTK thread: at once when called from its event loop, otherwise queued to
// that loop. Never on the calling thread: GLib's own invoke would run it right there whenever no
// loop holds the context (before gtk_main and after it returns), and WebKit's objects must be
// touched, and released, on the GTK thread alone. Work queued after the loop has ended is
// dropped with the process, never run.
inline void run_on_main(std::function<void()> work) {
    GMainContext* context = g_main_context_default();
    if (g_main_context_is_owner(context)) {
        work();
        return;
    }
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    // Both the call and the release happen on the thread that dispatches the source.
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    g_source_attach(source, context);
    g_source_unref(source);
}

}  // namespace morvathen::shell
