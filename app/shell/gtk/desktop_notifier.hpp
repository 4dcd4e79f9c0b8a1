#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>

namespace morvathen::shell {

// Says something on the desktop through GIO's notifications, which reach each desktop's own
// notification service. A click on one calls `activate`. Without a session bus nothing shows.
class DesktopNotifier {
public:
    DesktopNotifier(std::string app_id, std::function<void()> activate);
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;
    ~DesktopNotifier();

    // A newer notification replaces the one before.
    void notify(const std::string& title, const std::string& body);

private:
    // Registers on the session bus at the first notification, not at start: a launcher that
    // never notifies never waits on the bus.
    bool registered();
    static void on_activate(GSimpleAction*, GVariant*, gpointer self);

    std::string m_app_id;
    std::function<void()> m_activate;
    GApplication* m_application = nullptr;
    bool m_unavailable = false;
};

}  // namespace morvathen::shell
