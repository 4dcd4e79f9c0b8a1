#include "app/shell/gtk/desktop_notifier.hpp"

#include <string_view>

namespace morvathen::shell {

namespace {

// The bus allows letters, digits, "_" and "-" in each element, and no element that begins with
// a digit: a site on an address ("1.0.0.127.launcher") gets "_1._0._0._127.launcher".
std::string bus_application_id(std::string_view app_id) {
    std::string id;
    bool element_start = true;
    for (const char c : app_id) {
        if (c == '.') {
            element_start = true;
            id += c;
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        const bool allowed =
            digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (element_start && digit) {
            id += '_';
        }
        id += allowed ? c : '_';
        element_start = false;
    }
    return id;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string app_id, std::function<void()> activate)
    : m_app_id(std::move(app_id)), m_activate(std::move(activate)) {}

DesktopNotifier::~DesktopNotifier() {
    if (m_application) {
        g_object_unref(m_application);
    }
}

bool DesktopNotifier::registered() {
    if (m_application || m_unavailable) {
        return m_application != nullptr;
    }
    m_unavailable = true;
    const std::string id = bus_application_id(m_app_id);
    if (!g_application_id_is_valid(id.c_str())) {
        return false;
    }
    // The launcher's own single-instance lock decides which process runs, not the bus name.
    GApplication* application = g_application_new(id.c_str(), G_APPLICATION_NON_UNIQUE);
    GSimpleAction* show = g_simple_action_new("show-window", nullptr);
    g_signal_connect(show, "activate", G_CALLBACK(on_activate), this);
    g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(show));
    g_object_unref(show);
    GError* error = nullptr;
    // A launcher without its own bus connection has nothing to carry a notification.
    if (!g_application_register(application, nullptr, &error) ||
        !g_application_get_dbus_connection(application)) {
        g_clear_error(&error);
        g_object_unref(application);
        return false;
    }
    m_application = application;
    m_unavailable = false;
    return true;
}

void DesktopNotifier::notify(const std::string& title, const std::string& body) {
    if (!registered()) {
        return;
    }
    GNotification* notification = g_notification_new(title.c_str());
    g_notification_set_body(notification, body.c_str());
    g_notification_set_default_action(notification, "app.show-window");
    g_application_send_notification(m_application, "launcher", notification);
    g_object_unref(notification);
}

void DesktopNotifier::on_activate(GSimpleAction*, GVariant*, gpointer self) {
    auto& notifier = *static_cast<DesktopNotifier*>(self);
    if (notifier.m_activate) {
        notifier.m_activate();
    }
}

}  // namespace morvathen::shell
