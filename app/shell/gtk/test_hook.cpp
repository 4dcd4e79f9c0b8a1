#include "app/shell/gtk/test_hook.hpp"

#include <cstdlib>
#include <iostream>

namespace morvathen::shell {

TestHook::TestHook(MainWindow& window, App& app, std::chrono::steady_clock::time_point start)
    : m_window(window), m_app(app), m_start(start) {
    // The page's console messages go to the test's output.
    webkit_settings_set_enable_write_console_messages_to_stdout(
        webkit_web_view_get_settings(window.view()), TRUE);
    WebKitUserContentManager* content = window.content();
    webkit_user_content_manager_register_script_message_handler(content, "test");
    g_signal_connect(content, "script-message-received::test", G_CALLBACK(on_message), this);
    g_signal_connect(window.view(), "load-changed", G_CALLBACK(on_load_changed), this);
    if (const char* script = std::getenv("MORVATHEN_TEST_START_SCRIPT"); script && *script) {
        WebKitUserScript* early =
            webkit_user_script_new(script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, early);
        webkit_user_script_unref(early);
    }
}

void TestHook::mark(std::string_view step, std::chrono::steady_clock::time_point when) const {
    print({{"trace", step}}, when);
}

void TestHook::raised() {
    print({{"raised", true}});
}

void TestHook::print(Json line, std::chrono::steady_clock::time_point when) const {
    line["ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(when - m_start).count();
    std::cout << dump_compact(line) << std::endl;
}

void TestHook::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto& hook = *static_cast<TestHook*>(self);
    if (event == WEBKIT_LOAD_STARTED) {
        // Sent by the web process: it is up.
        hook.mark("page requested");
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        hook.mark("page received");
    }
    if (event != WEBKIT_LOAD_FINISHED) {
        return;
    }
    hook.print({{"loaded", webkit_web_view_get_uri(view)}});
    if (const char* script = std::getenv("MORVATHEN_TEST_SCRIPT"); script && *script) {
        webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
    }
}

void TestHook::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                          gpointer self) {
    auto& hook = *static_cast<TestHook*>(self);
    gchar* text = jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0);
    auto value = parse_json(text ? text : "null");
    g_free(text);
    if (!value) {
        return;
    }
    if (value->is_object() && value->contains("emit") && (*value)["emit"].is_string()) {
        std::string name = (*value)["emit"].get<std::string>();
        Json payload = value->value("payload", Json(nullptr));
        App& app = hook.m_app;
        app.pools().post_task([&app, name = std::move(name), payload = std::move(payload)] {
            app.events().emit(name, payload);
        });
        return;
    }
    hook.print({{"report", std::move(*value)}});
}

}  // namespace morvathen::shell
