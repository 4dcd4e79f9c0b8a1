#include "app/shell/gtk/launcher.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/build_platform.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/jobs/hand_offs.hpp"
#include "app/platform/gpu.hpp"
#include "app/platform/packaged_install.hpp"
#include "app/platform/restart.hpp"
#include "app/platform/running_executable.hpp"
#include "app/platform/single_instance.hpp"
#include "app/shell/assets/content_policy.hpp"
#include "app/shell/gtk/bridge.hpp"
#include "app/shell/gtk/command_line.hpp"
#include "app/shell/gtk/main_thread.hpp"
#include "app/shell/gtk/main_window.hpp"
#include "app/shell/gtk/page_events.hpp"
#include "app/shell/gtk/site_trust.hpp"
#include "app/shell/gtk/startup_failure.hpp"
#include "app/shell/gtk/test_hook.hpp"
#include "app/shell/start/start.hpp"

namespace morvathen::shell {

namespace {

// What the page finds on `window.__morvathen` before any of its scripts run.
// `play_realm`: the realm a desktop action asked to play, which the page plays once it starts.
std::string initialisation_script(const SiteConfig& site,
                                  const std::optional<std::string>& play_realm) {
    // A packaged install only tells of a newer version: the package manager brings it.
    const auto executable = platform::running_executable();
    const bool packaged = executable && platform::is_packaged_install(executable->parent_path());
    // The page offers a lighter first preset to a machine that draws without a GPU.
    Json globals{{"site", site.base},
                 {"platform", k_build_platform},
                 {"mode", "shell"},
                 {"packaged", packaged},
                 {"gpu", platform::has_gpu_render_node()}};
    if (play_realm) {
        globals["playRealm"] = *play_realm;
    }
    return "window.__morvathen = " + dump_compact(globals) + ";";
}

// Without a GPU, Mesa's GL is a software rasterizer: Skia's GPU painting then only copies every
// tile and picture once more through it (about 40 MiB for the first screen) and is no faster.
// The web process paints on the CPU instead; compositing stays GL (the frame's timing and the
// dialogs' backdrop blur come from it). A value the player set is kept. Set before any thread
// starts: the environment is not safe to change while another thread reads it.
void paint_on_cpu_without_gpu() {
    if (!platform::has_gpu_render_node()) {
        ::setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", 0);
    }
}

struct Running {
    MainWindow& window;
    bool page_shown = false;
    int exit_status = 0;
    std::optional<std::filesystem::path> restart;
};

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer data) {
    auto& running = *static_cast<Running*>(data);
    if (!running.page_shown) {
        running.exit_status = 1;
        report_startup_failure(reason == WEBKIT_WEB_PROCESS_CRASHED
                                   ? "the web view's process crashed while starting"
                                   : "the web view's process ran out of memory while starting",
                               Display::available);
        gtk_main_quit();
        return;
    }
    std::cerr << "the web view's process ended; reloading the page" << std::endl;
    webkit_web_view_reload(view);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_FINISHED) {
        static_cast<Running*>(data)->page_shown = true;
    }
}

void on_window_destroyed(GtkWidget*, gpointer events) {
    static_cast<PageEvents*>(events)->detach();
    gtk_main_quit();
}

}  // namespace

int run_launcher(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    paint_on_cpu_without_gpu();

    const auto play_realm = realm_to_play(argc, argv);
    auto instance =
        platform::claim_single_instance(start_folder_id(), instance_request(play_realm));
    if (!instance) {
        // Better two windows than none.
        std::cerr << "no single-instance lock: " << instance.error().chain_text() << std::endl;
    } else if (!*instance) {
        return 0;
    }

    if (!gtk_init_check(&argc, &argv)) {
        report_startup_failure("no display could be opened for the window (is DISPLAY set?)",
                               Display::none);
        return 1;
    }

    const auto gtk_ready = std::chrono::steady_clock::now();
    PageEvents events;
    auto started = start_launcher(events);
    if (!started) {
        report_startup_failure(started.error().chain_text(), Display::available);
        return 1;
    }
    App& app = *started->app;
    const SiteConfig& site = app.site();
    const auto set_up = std::chrono::steady_clock::now();
    Dispatcher dispatcher(app, make_command_table(), run_on_main);

    MainWindow window(content_security_policy(site.base, build_image_hosts()));
    if (auto trusted = trust_site_certificate(window.view(), site); !trusted) {
        app.log().write(trusted.error().chain_text());
    }
    WebKitUserScript* globals = webkit_user_script_new(
        initialisation_script(site, play_realm).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(window.content(), globals);
    webkit_user_script_unref(globals);
    Running running{window};
    // An installed update takes effect once the page has its answer: the loop ends and the
    // installed launcher replaces this process.
    DesktopNotifier notifier(site.app_id(), [&window] { window.raise(); });
    Bridge bridge(window, dispatcher, notifier, [&] {
        const Updater* updater = app.updater();
        if (running.restart || !updater) {
            return;
        }
        running.restart = updater->restart_program();
        if (running.restart) {
            gtk_main_quit();
        }
    });
    events.attach(window.view());

    g_signal_connect(window.view(), "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                     &running);
    g_signal_connect(window.view(), "load-changed", G_CALLBACK(on_load_changed), &running);
    // The view goes with the window: events still on their way must find no page.
    g_signal_connect(window.window(), "destroy", G_CALLBACK(on_window_destroyed), &events);

    TestHook test_hook(window, app, start);
    test_hook.mark("gtk ready", gtk_ready);
    test_hook.mark("state read", set_up);
    test_hook.mark("window made");

    // A later start raises the window; one from a desktop action has the page play its realm
    // the page's own way, so that progress, failures and `afterPlay` show as for the button.
    struct Listener {
        platform::InstanceLock& lock;
        std::function<void(std::string_view)> raise;
    };
    std::optional<Listener> listener;
    if (instance && *instance) {
        listener.emplace(**instance, [&](std::string_view request) {
            window.raise();
            if (const auto realm = realm_of_request(request)) {
                events.emit("play-realm", Json(*realm));
            }
            test_hook.raised();
        });
        g_unix_fd_add((*instance)->request_fd(), G_IO_IN,
                      [](gint, GIOCondition, gpointer data) -> gboolean {
                          auto& self = *static_cast<Listener*>(data);
                          self.lock.serve_request(self.raise);
                          return G_SOURCE_CONTINUE;
                      },
                      &*listener);
    }

    window.show_page();
    test_hook.mark("window shown");
    gtk_main();

    if (running.restart) {
        // The new copy must find the single-instance lock free.
        listener.reset();
        if (instance) {
            instance->reset();
        }
        std::fflush(nullptr);
        const auto restarted = platform::replace_process(*running.restart);
        std::cerr << "the updated launcher could not start: " << restarted.error().chain_text()
                  << std::endl;
    }

    // The window may close right after play answered: the ticket still being typed into the
    // game must not end with the process. Another copy may start meanwhile.
    listener.reset();
    if (instance) {
        instance->reset();
    }
    if (!hand_offs().wait_idle(HandOffs::k_exit_limit)) {
        std::cerr << "the ticket hand-off did not end in time" << std::endl;
    }
    // What runs beside the launcher (the demo's site) is stopped; tasks still running are
    // dropped with the process, every change was saved when made.
    started->beside.reset();
    std::fflush(nullptr);
    std::_Exit(running.exit_status);
}

}  // namespace morvathen::shell
