#include "app/shell/gtk/main_window.hpp"

#include <gdk/gdkx.h>

#include "app/shell/gtk/asset_scheme.hpp"
#include "app/shell/gtk/page_origin.hpp"

namespace morvathen::shell {

namespace {

constexpr int k_width = 1180;
constexpr int k_height = 720;
constexpr int k_min_width = 1000;
constexpr int k_min_height = 640;
constexpr GdkRGBA k_background{5.0 / 255, 8.0 / 255, 16.0 / 255, 1.0};
// Without a compositor GTK frames the window with a solid border for resizing: keep it dark.
constexpr const char* k_window_css =
    "window.background { background-color: rgb(5, 8, 16); }"
    ".solid-csd decoration { background-color: rgb(5, 8, 16); border-color: rgb(28, 33, 45);"
    " box-shadow: none; }";

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(navigation);
            const char* uri =
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            // Links, dropped files and scripts must not take the view (and the command
            // handlers with it) to any other page.
            if (uri && is_page_uri(uri)) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
            }
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);
            return TRUE;
        default:
            return FALSE;
    }
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    // The page needs no camera, location, notifications or the like.
    webkit_permission_request_deny(request);
    return TRUE;
}

void apply_window_style(GtkWindow* window) {
    // The pickers and the frame GTK draws then match the dark page.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, k_window_css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(window)),
                                              GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

}  // namespace

MainWindow::MainWindow(std::string content_policy) {
    // The page keeps nothing of its own: no cookies, storage or cache on disk.
    m_context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    register_asset_scheme(m_context, std::move(content_policy));

    m_content = webkit_user_content_manager_new();
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);

    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context,
                                          "user-content-manager", m_content, "settings", settings,
                                          nullptr));
    g_object_unref(settings);
    g_object_ref_sink(m_view);
    webkit_web_view_set_background_color(m_view, &k_background);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(m_view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
    g_signal_connect(m_view, "button-press-event", G_CALLBACK(on_button_press), this);

    m_window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    g_object_ref_sink(m_window);
    gtk_window_set_title(m_window, "Morvathen");
    gtk_window_set_default_size(m_window, k_width, k_height);
    gtk_window_set_position(m_window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(m_window, TRUE);
    gtk_widget_set_size_request(GTK_WIDGET(m_view), k_min_width, k_min_height);
    // An empty, hidden title bar keeps client-side decorations without a visible frame: GTK
    // then draws the resize edges and, where the desktop composites, the shadow.
    GtkWidget* title_bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_no_show_all(title_bar, TRUE);
    gtk_window_set_titlebar(m_window, title_bar);
    apply_window_style(m_window);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
}

MainWindow::~MainWindow() {
    if (m_window) {
        gtk_widget_destroy(GTK_WIDGET(m_window));
        g_object_unref(m_window);
    }
    g_object_unref(m_view);
    g_object_unref(m_content);
    g_object_unref(m_context);
}

void MainWindow::show_page() {
    webkit_web_view_load_uri(m_view, k_page_start);
    gtk_widget_show_all(GTK_WIDGET(m_window));
    gtk_window_present(m_window);
    gtk_widget_grab_focus(GTK_WIDGET(m_view));
}

void MainWindow::close() {
    gtk_window_close(m_window);
}

void MainWindow::minimize() {
    gtk_window_iconify(m_window);
}

gboolean MainWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto& press = static_cast<MainWindow*>(self)->m_last_press;
    press = {event->button, event->x_root, event->y_root, event->time};
    return FALSE;
}

void MainWindow::begin_drag() {
    // The page asks after WebKit has seen the press; the window manager wants that press.
    if (m_last_press.button == 0) {
        return;
    }
    gtk_window_begin_move_drag(m_window, static_cast<gint>(m_last_press.button),
                               static_cast<gint>(m_last_press.x_root),
                               static_cast<gint>(m_last_press.y_root), m_last_press.time);
}

void MainWindow::raise() {
    gtk_window_deiconify(m_window);
    guint32 time = GDK_CURRENT_TIME;
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(m_window));
    if (native && GDK_IS_X11_WINDOW(native)) {
        // Window managers refuse focus to requests without a recent time stamp.
        time = gdk_x11_get_server_time(native);
    }
    gtk_window_present_with_time(m_window, time);
}

}  // namespace morvathen::shell
