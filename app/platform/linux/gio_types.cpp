#include "app/platform/linux/gio_types.hpp"

#include <gio/gio.h>

namespace morvathen::platform {

// GLib registers a type on its first use. When the refresh's threads first reach GIO's D-Bus
// connection at the same moment, one through the keyring and one through the desktop's proxy
// settings, GLib's type system can deadlock between them, and the refresh then never ends.
// Registered here, there is nothing left for them to race on.
void register_gio_types() {
    g_type_ensure(G_TYPE_DBUS_CONNECTION);
    g_type_ensure(G_TYPE_DBUS_PROXY);
    (void)g_proxy_resolver_get_default();
}

}  // namespace morvathen::platform
