#include "app/shell/gtk/bridge.hpp"

#include <memory>

#include "app/commands/call_envelope.hpp"
#include "app/shell/gtk/file_picker.hpp"
#include "app/shell/gtk/main_thread.hpp"
#include "app/shell/gtk/page_origin.hpp"

namespace morvathen::shell {

namespace {

// A promise of the page, answered later on the GTK thread with a text.
class PendingReply {
public:
    PendingReply(JSCValue* message, WebKitScriptMessageReply* reply)
        : m_context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))),
          m_reply(webkit_script_message_reply_ref(reply)) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() {
        // The last holder may be a task's thread (a call dropped unanswered): the release
        // belongs to the GTK thread, as every other touch of the reply and its context.
        run_on_main([reply = m_reply, context = m_context] {
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    void send(const std::string& text) {
        JSCValue* value = jsc_value_new_string(m_context, text.c_str());
        webkit_script_message_reply_return_value(m_reply, value);
        g_object_unref(value);
    }

private:
    JSCContext* m_context;
    WebKitScriptMessageReply* m_reply;
};

// Reads a message as JSON; the page sends plain objects.
Json message_json(JSCValue* message) {
    gchar* text = jsc_value_to_json(message, 0);
    if (!text) {
        return nullptr;
    }
    auto parsed = parse_json(text);
    g_free(text);
    return parsed ? std::move(*parsed) : Json(nullptr);
}

std::string member_text(const Json& object, const char* name) {
    if (object.is_object() && object.contains(name) && object[name].is_string()) {
        return object[name].get<std::string>();
    }
    return {};
}

}  // namespace

Bridge::Bridge(MainWindow& window, Dispatcher& dispatcher, DesktopNotifier& notifier,
               std::function<void()> after_reply)
    : m_window(window),
      m_dispatcher(dispatcher),
      m_notifier(notifier),
      m_after_reply(std::move(after_reply)) {
    WebKitUserContentManager* content = window.content();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "invoke",
                                                                           nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "dialog",
                                                                           nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "window");
    g_signal_connect(content, "script-message-with-reply-received::invoke", G_CALLBACK(on_invoke),
                     this);
    g_signal_connect(content, "script-message-with-reply-received::dialog", G_CALLBACK(on_dialog),
                     this);
    g_signal_connect(content, "script-message-received::window", G_CALLBACK(on_window), this);
}

bool Bridge::from_page() const {
    const char* uri = webkit_web_view_get_uri(m_window.view());
    return uri && is_page_uri(uri);
}

gboolean Bridge::on_invoke(WebKitUserContentManager*, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer self) {
    auto& bridge = *static_cast<Bridge*>(self);
    auto pending = std::make_shared<PendingReply>(message, reply);
    if (!bridge.from_page()) {
        pending->send(dump_compact(refusal_envelope("not the launcher's page")));
        return TRUE;
    }
    auto call = read_call(message_json(message));
    if (!call) {
        pending->send(dump_compact(refusal_envelope("the call is not {cmd, args}")));
        return TRUE;
    }
    bridge.m_dispatcher.call(call->cmd, std::move(call->args),
                             [&bridge, pending = std::move(pending)](Reply answer) mutable {
                                 // Only the GTK thread may touch the reply, down to its release.
                                 run_on_main([&bridge, pending = std::move(pending),
                                              text = dump_compact(answer_envelope(answer))] {
                                     pending->send(text);
                                     if (bridge.m_after_reply) {
                                         bridge.m_after_reply();
                                     }
                                 });
                             });
    return TRUE;
}

gboolean Bridge::on_dialog(WebKitUserContentManager*, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer self) {
    auto& bridge = *static_cast<Bridge*>(self);
    auto pending = std::make_shared<PendingReply>(message, reply);
    const Json request = message_json(message);
    const std::string kind = member_text(request, "kind");
    if (!bridge.from_page() || (kind != "folder" && kind != "file")) {
        pending->send("null");
        return TRUE;
    }
    pick_path(bridge.m_window.window(), kind == "folder" ? PickerKind::folder : PickerKind::file,
              member_text(request, "title"), member_text(request, "start"),
              [pending](std::optional<std::string> path) {
                  pending->send(path ? dump_compact(Json(*path)) : "null");
              });
    return TRUE;
}

void Bridge::on_window(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto& bridge = *static_cast<Bridge*>(self);
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (!bridge.from_page()) {
        return;
    }
    const Json request = message_json(message);
    const std::string action = member_text(request, "action");
    if (action == "close") {
        bridge.m_window.close();
    } else if (action == "minimize") {
        bridge.m_window.minimize();
    } else if (action == "drag") {
        bridge.m_window.begin_drag();
    } else if (action == "raise") {
        bridge.m_window.raise();
    } else if (action == "notify") {
        bridge.m_notifier.notify(member_text(request, "title"), member_text(request, "body"));
    }
}

}  // namespace morvathen::shell
