#include "tests/support/notification_service.hpp"

#include <gio/gio.h>
#include <signal.h>

#include <cstdio>

namespace morvathen::test {

namespace {

constexpr const char* k_interface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto& service = *static_cast<NotificationService*>(self);
    const std::string name = method;
    if (name == "Notify") {
        const gchar* summary = nullptr;
        const gchar* body = nullptr;
        g_variant_get_child(parameters, 3, "&s", &summary);
        g_variant_get_child(parameters, 4, "&s", &body);
        service.record({summary, body});
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
    } else if (name == "GetCapabilities") {
        const gchar* capabilities[] = {"body", "actions", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(ssss)", "test", "morvathen", "1", "1.2"));
    } else {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

}  // namespace

struct NotificationService::Loop {
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    ~Loop() {
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }
};

NotificationService::NotificationService() {
    // The bus prints its address and its process id, then runs on in the background.
    std::FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!out) {
        return;
    }
    char line[1024];
    if (std::fgets(line, sizeof line, out)) {
        m_address = line;
        while (!m_address.empty() && (m_address.back() == '\n' || m_address.back() == '\r')) {
            m_address.pop_back();
        }
    }
    if (std::fgets(line, sizeof line, out)) {
        m_bus_pid = std::atoi(line);
    }
    pclose(out);
    if (m_address.empty()) {
        return;
    }
    m_loop = std::make_unique<Loop>();
    m_thread = std::thread([this] { serve(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ready; });
}

NotificationService::~NotificationService() {
    if (m_loop) {
        // Through the loop's own context: a quit asked before the loop runs would be lost.
        g_main_context_invoke(
            m_loop->context,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop->loop);
        m_thread.join();
    }
    if (m_bus_pid > 0) {
        kill(m_bus_pid, SIGTERM);
    }
}

void NotificationService::serve() {
    g_main_context_push_thread_default(m_loop->context);
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(k_interface, nullptr);
    if (connection) {
        const GDBusInterfaceVTable table{on_call, nullptr, nullptr, {}};
        g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                          node->interfaces[0], &table, this, nullptr, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (owned) {
            g_variant_unref(owned);
        }
    }
    g_clear_error(&error);
    {
        std::lock_guard lock(m_mutex);
        m_ready = true;
    }
    m_changed.notify_all();
    if (connection) {
        g_main_loop_run(m_loop->loop);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    g_dbus_node_info_unref(node);
    g_main_context_pop_thread_default(m_loop->context);
}

void NotificationService::record(Shown shown) {
    {
        std::lock_guard lock(m_mutex);
        m_shown.push_back(std::move(shown));
    }
    m_changed.notify_all();
}

std::optional<NotificationService::Shown> NotificationService::wait_shown(
    std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, limit, [this] { return !m_shown.empty(); })) {
        return std::nullopt;
    }
    return m_shown.front();
}

}  // namespace morvathen::test
