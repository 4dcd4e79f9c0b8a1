#include "app/shell/gtk/startup_failure.hpp"

#include <gtk/gtk.h>

#include <iostream>

namespace morvathen::shell {

void report_startup_failure(const std::string& reason, Display display) {
    std::cerr << "the launcher could not start: " << reason << std::endl;
    if (display == Display::none) {
        return;
    }
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_CLOSE, "Morvathen could not start");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", reason.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Morvathen");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace morvathen::shell
