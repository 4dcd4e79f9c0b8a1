// The floor any web-view launcher stands on: a GTK window, a WebKitGTK view, a small page from
// a custom scheme and one command answered. Prints {"painted":true} once the page has drawn
// its title bar after the command's answer, as the launcher's test build does.
// Usage: morvathen-bench-bare-window
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* k_page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>bare</title>
<style>
  body { margin: 0; background: #050810; color: #e8e8f0; font: 14px sans-serif; }
  .titlebar { height: 40px; background: #10141f; display: flex; align-items: center; padding: 0 16px; }
</style></head>
<body><script>
(async () => {
  const answer = await window.webkit.messageHandlers.invoke.postMessage({ cmd: "status" });
  const bar = document.createElement("div");
  bar.className = "titlebar";
  bar.textContent = "bare window: " + answer;
  document.body.appendChild(bar);
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  window.webkit.messageHandlers.test.postMessage({ painted: true });
})();
</script></body></html>)";

void serve(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream = g_memory_input_stream_new_from_data(k_page, -1, nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(k_page)),
                                     "text/html");
    g_object_unref(stream);
}

gboolean on_invoke(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                   gpointer) {
    JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), "{\"ok\":{}}");
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
}

void on_test(WebKitUserContentManager*, gpointer, gpointer) {
    std::puts("{\"painted\":true}");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(
        webkit_web_context_get_security_manager(context), "bare");

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "invoke",
                                                                           nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "test");
    g_signal_connect(content, "script-message-with-reply-received::invoke", G_CALLBACK(on_invoke),
                     nullptr);
    g_signal_connect(content, "script-message-received::test", G_CALLBACK(on_test), nullptr);

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content, nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1180, 720);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(view, "bare://page/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
