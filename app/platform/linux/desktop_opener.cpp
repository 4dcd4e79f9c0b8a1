#include <gio/gio.h>

#include "app/platform/opener.hpp"

namespace morvathen::platform {

namespace {

Result<> gio_failure(GError* error, const std::string& what) {
    std::string message = error ? error->message : "unknown error";
    if (error) {
        g_error_free(error);
    }
    return fail_message("cannot open " + what + ": " + message);
}

Result<> launch_default(const std::string& uri, const std::string& what) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
        return gio_failure(error, what);
    }
    return {};
}

std::string file_uri(const std::filesystem::path& path) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        g_clear_error(&error);
        return {};
    }
    std::string text(uri);
    g_free(uri);
    return text;
}

class DesktopOpener final : public Opener {
public:
    Result<> open_url(const std::string& url) override { return launch_default(url, url); }

    Result<> open_folder(const std::filesystem::path& folder) override {
        if (!std::filesystem::is_directory(folder)) {
            return fail_message("cannot open " + folder.string() + ": not a folder");
        }
        return launch_default(file_uri(folder), folder.string());
    }

    // The file managers' common D-Bus interface selects the file; without one, the folder opens.
    Result<> show_file(const std::filesystem::path& file) override {
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (bus) {
            const std::string uri = file_uri(file);
            const gchar* uris[] = {uri.c_str(), nullptr};
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""),
                nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
            g_object_unref(bus);
            if (reply) {
                g_variant_unref(reply);
                return {};
            }
        }
        g_clear_error(&error);
        return open_folder(file.parent_path());
    }
};

}  // namespace

std::unique_ptr<Opener> make_desktop_opener() {
    return std::make_unique<DesktopOpener>();
}

}  // namespace morvathen::platform
