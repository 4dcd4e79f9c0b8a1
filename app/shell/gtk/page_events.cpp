#include "app/shell/gtk/page_events.hpp"

#include "app/shell/gtk/main_thread.hpp"

namespace morvathen::shell {

PageEvents::~PageEvents() {
    detach();
}

void PageEvents::attach(WebKitWebView* view) {
    g_object_ref(view);
    if (m_view) {
        g_object_unref(m_view);
    }
    m_view = view;
}

void PageEvents::detach() {
    if (m_view) {
        g_object_unref(m_view);
        m_view = nullptr;
    }
}

void PageEvents::emit(std::string_view name, const Json& payload) {
    // The payload travels as a JSON text inside a JavaScript string literal.
    std::string script =
        "(function(){var m=window.__morvathen;if(m&&typeof m.dispatch==="
        "\"function\")m.dispatch(" +
        dump_compact(Json(std::string(name))) + "," + dump_compact(Json(dump_compact(payload))) +
        ");})();";
    run_on_main([this, script = std::move(script)] {
        if (m_view) {
            webkit_web_view_evaluate_javascript(m_view, script.c_str(),
                                                static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
        }
    });
}

}  // namespace morvathen::shell
