// The demo game: started by the demo launcher in place of the game client (as the program of
// `startWith`, given Wow.exe as its argument). Shows the realm and account read from the files
// the launcher wrote, takes the play ticket as the client would (typed into its window, or from
// MORVATHEN_AUTOLOGIN) and has the demo site confirm it. Named Wow.exe in the process list and
// kept in the game folder, so that the launcher's watcher counts it as the running game. With
// the mod installed, Ctrl+F5 marks a spot as the mod does, for a problem report.
#include <gtk/gtk.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "core/game_folder/game_layout.hpp"
#include "demo/game/client_files.hpp"
#include "demo/game/extraction_tool.hpp"
#include "demo/game/spot_marker.hpp"
#include "demo/game/ticket_check.hpp"

namespace {

using namespace morvathen::demo;

struct Game {
    std::filesystem::path folder;
    ClientFiles files;
    GtkWidget* window = nullptr;
    GtkWidget* entry = nullptr;
    GtkWidget* status = nullptr;
};

// A line of the game's log (Logs/demo-game.log), which tests and curious players read.
void log_line(const Game& game, const std::string& line) {
    std::error_code ignored;
    std::filesystem::create_directories(game.folder / "Logs", ignored);
    std::ofstream(game.folder / "Logs" / "demo-game.log", std::ios::app) << line << '\n';
    std::cout << line << std::endl;
}

struct Confirmation {
    Game* game;
    std::string text;
    bool ok;
};

void check_ticket(Game& game, std::string ticket) {
    gtk_label_set_text(GTK_LABEL(game.status), "Connecting to the logon server…");
    std::thread([&game, ticket = std::move(ticket)] {
        auto answer = confirm_ticket(ticket);
        auto* result = new Confirmation{
            &game,
            answer ? "Logged in as " + *answer : "Login failed: " + answer.error().chain_text(),
            answer.has_value()};
        g_idle_add(
            [](gpointer data) -> gboolean {
                std::unique_ptr<Confirmation> confirmation(static_cast<Confirmation*>(data));
                Game& shown = *confirmation->game;
                gtk_label_set_text(GTK_LABEL(shown.status), confirmation->text.c_str());
                log_line(shown, confirmation->ok ? "ticket confirmed: " + confirmation->text
                                                 : "ticket refused: " + confirmation->text);
                return G_SOURCE_REMOVE;
            },
            result);
    }).detach();
}

void on_activate(GtkEntry* entry, gpointer data) {
    auto& game = *static_cast<Game*>(data);
    const std::string typed = gtk_entry_get_text(entry);
    gtk_entry_set_text(entry, "");
    if (!typed.empty()) {
        check_ticket(game, typed);
    }
}

// Saves what the window shows where the client keeps its screenshots.
void take_screenshot(const Game& game, std::time_t now) {
    GdkWindow* window = gtk_widget_get_window(game.window);
    GdkPixbuf* picture =
        window == nullptr ? nullptr
                          : gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                       gdk_window_get_height(window));
    if (picture == nullptr) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(game.folder / "Screenshots", ignored);
    // Written aside and renamed, so a reader never meets half a picture.
    const auto path = game.folder / "Screenshots" / screenshot_name(now);
    auto part = path;
    part += ".part";
    if (gdk_pixbuf_save(picture, part.c_str(), "png", nullptr, nullptr)) {
        std::filesystem::rename(part, path, ignored);
    }
    g_object_unref(picture);
}

// Ctrl+F5, the mod's spot key: marks the spot with a screenshot, as the mod and the client do.
gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto& game = *static_cast<Game*>(data);
    if ((event->state & GDK_CONTROL_MASK) == 0 || event->keyval != GDK_KEY_F5) {
        return FALSE;
    }
    if (!can_mark_spot(game.folder)) {
        gtk_label_set_text(GTK_LABEL(game.status), "Spots are marked by the Duskglass mod.");
        return TRUE;
    }
    // The picture first: a spot the launcher lists already has its screenshot beside it.
    const std::time_t now = std::time(nullptr);
    take_screenshot(game, now);
    const auto number = mark_spot(game.folder, now);
    if (!number) {
        return TRUE;
    }
    const std::string text = "Spot " + std::to_string(*number) + " marked";
    gtk_label_set_text(GTK_LABEL(game.status),
                       (text + ": report it from the launcher's Graphics view.").c_str());
    log_line(game, text);
    return TRUE;
}

GtkWidget* row(const char* name, const std::string& value) {
    const std::string text = std::string(name) + ": " + (value.empty() ? "(not set)" : value);
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: morvathen-demo-game PATH/Wow.exe" << std::endl;
        return 2;
    }
    const std::filesystem::path program = argv[1];
    if (program.filename() == "lamp_extract.exe") {
        return run_extraction_tool(argc, argv);
    }
    // The name the launcher looks for in the process list.
    prctl(PR_SET_NAME, std::string(morvathen::k_game_program_name).c_str(), 0, 0, 0);
    gtk_init(&argc, &argv);

    Game game{.folder = program.parent_path(), .files = read_client_files(program.parent_path())};
    log_line(game, "started: pid " + std::to_string(::getpid()) + ", realm " +
                       game.files.realm_name + ", realm list " + game.files.realmlist +
                       ", account " + game.files.account_name);

    game.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(game.window), "World of Warcraft");
    gtk_window_set_default_size(GTK_WINDOW(game.window), 520, 300);
    g_signal_connect(game.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(game.window, "key-press-event", G_CALLBACK(on_key), &game);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(box), 24);
    GtkWidget* title = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(title),
                         "<span size='x-large' weight='bold'>Morvathen demo game</span>");
    gtk_box_pack_start(GTK_BOX(box), title, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row("Realm", game.files.realm_name), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row("Realm list", game.files.realmlist), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row("Account", game.files.account_name), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row("Locale", game.files.locale), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new("Password or play ticket, then Return:"), FALSE,
                       FALSE, 0);
    game.entry = gtk_entry_new();
    gtk_entry_set_visibility(GTK_ENTRY(game.entry), FALSE);
    g_signal_connect(game.entry, "activate", G_CALLBACK(on_activate), &game);
    gtk_box_pack_start(GTK_BOX(box), game.entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box),
                       gtk_label_new("Ctrl+F5 marks a spot (with the Duskglass mod)."), FALSE,
                       FALSE, 0);
    game.status = gtk_label_new("Waiting for the login.");
    gtk_box_pack_start(GTK_BOX(box), game.status, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(game.window), box);
    gtk_widget_show_all(game.window);
    gtk_widget_grab_focus(game.entry);

    // The mod's in-game library would log in with the name and ticket in this variable.
    if (const char* autologin = std::getenv("MORVATHEN_AUTOLOGIN")) {
        const std::string value = autologin;
        const auto tab = value.find('\t');
        if (tab != std::string::npos) {
            check_ticket(game, value.substr(tab + 1));
        }
    }
    gtk_main();
    log_line(game, "stopped");
    return 0;
}
