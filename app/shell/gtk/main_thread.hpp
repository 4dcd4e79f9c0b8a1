#pragma once

#include <glib.h>

#include <functional>

namespace morvathen::shell {

// Runs `work` on the GTK thread: at once when called there, otherwise from its event loop.
inline void run_on_main(std::function<void()> work) {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace morvathen::shell
