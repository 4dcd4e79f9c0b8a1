#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace morvathen::shell {

// The launcher's one window: frameless (the page draws its title bar), its whole client area a
// web view that may show only the embedded page.
class MainWindow {
public:
    explicit MainWindow(std::string content_policy);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    GtkWindow* window() const { return m_window; }
    WebKitWebView* view() const { return m_view; }
    WebKitUserContentManager* content() const { return m_content; }

    void show_page();
    void close();
    void minimize();
    // Moves the window with the pointer from the press that started the drag on the page.
    void begin_drag();
    // Restores the window when minimised and gives it the focus.
    void raise();

private:
    static gboolean on_button_press(GtkWidget* widget, GdkEventButton* event, gpointer self);

    WebKitWebContext* m_context = nullptr;
    WebKitUserContentManager* m_content = nullptr;
    GtkWindow* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
    struct Press {
        guint button = 0;
        double x_root = 0;
        double y_root = 0;
        guint32 time = GDK_CURRENT_TIME;
    } m_last_press;
};

}  // namespace morvathen::shell
