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
#include "app/platform/folders.hpp"
#include "app/platform/gpu.hpp"
#include "app/platform/packaged_install.hpp"
#include "app/platform/restart.hpp"
#include "app/platform/running_executable.hpp"
#include "app/platform/single_instance.hpp"
#include "app/platform/system_platform.hpp"
#include "app/platform/updater.hpp"
#include "app/setup.hpp"
#include "app/shell/assets/content_policy.hpp"
#include "app/shell/gtk/bridge.hpp"
#include "app/shell/gtk/command_line.hpp"
#include "app/shell/gtk/main_thread.hpp"
#include "app/shell/gtk/main_window.hpp"
#include "app/shell/gtk/page_events.hpp"
#include "app/shell/gtk/site_trust.hpp"
#include "app/shell/gtk/startup_failure.hpp"
#include "app/updater/archive_updater.hpp"
#ifdef MORVATHEN_TEST_BUILD
#include "app/shell/gtk/test_hook.hpp"
#endif
#ifdef MORVATHEN_DEMO_BUILD
#include "app/shell/demo/demo_site.hpp"
#endif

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
    SiteConfig site = site_config_from_build();
    std::string app_id = site.app_id();
#ifdef MORVATHEN_DEMO_BUILD
    // The demo keeps to folders of its own, named apart from any real install's.
    const bool demo = demo::demo_wanted();
    if (demo) {
        app_id = demo::k_demo_folder_id;
    }
#endif

    const auto play_realm = realm_to_play(argc, argv);
    auto instance = platform::claim_single_instance(app_id, instance_request(play_realm));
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

    [[maybe_unused]] const auto gtk_ready = std::chrono::steady_clock::now();
    Platform system = make_launcher_platform();
    PageEvents events;
#ifdef MORVATHEN_DEMO_BUILD
    // The demo's site runs as long as this process; its game and token are the demo's own.
    std::unique_ptr<demo::DemoSite> demo_site;
#endif
    auto app = [&]() -> Result<std::unique_ptr<App>> {
#ifdef MORVATHEN_DEMO_BUILD
        if (demo) {
            TRY(auto started, with_context(demo::setup_demo(std::move(system), events),
                                           "the demo could not start"));
            demo_site = std::move(started.site);
            return std::move(started.app);
        }
#endif
        TRY(auto data, platform::data_folder(app_id));
        auto logs = platform::log_folder(app_id).value_or(data);
        return setup_in({std::move(data), std::move(logs)}, site, std::move(system), events);
    }();
    if (!app) {
        report_startup_failure(app.error().chain_text(), Display::available);
        return 1;
    }
    site = (*app)->site();
    [[maybe_unused]] const auto set_up = std::chrono::steady_clock::now();
    (*app)->start_background();
    Dispatcher dispatcher(**app, make_command_table(), run_on_main);

    MainWindow window(content_security_policy(site.base, build_image_hosts()));
    if (auto trusted = trust_site_certificate(window.view(), site); !trusted) {
        (*app)->log().write(trusted.error().chain_text());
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
        const auto& updater = (*app)->platform().updater;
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

    // A later start raises the window; one from a desktop action has the page play its realm
    // the page's own way, so that progress, failures and `afterPlay` show as for the button.
    const auto served = [&](std::string_view request) {
        window.raise();
        if (const auto realm = realm_of_request(request)) {
            events.emit("play-realm", Json(*realm));
        }
    };
#ifdef MORVATHEN_TEST_BUILD
    TestHook test_hook(window, **app, start);
    test_hook.mark("gtk ready", gtk_ready);
    test_hook.mark("state read", set_up);
    test_hook.mark("window made");
    const auto raised = [&](std::string_view request) {
        served(request);
        test_hook.raised();
    };
#else
    (void)start;
    const auto& raised = served;
#endif
    struct Listener {
        platform::InstanceLock& lock;
        std::function<void(std::string_view)> raise;
    };
    std::optional<Listener> listener;
    if (instance && *instance) {
        listener.emplace(**instance, raised);
        g_unix_fd_add((*instance)->request_fd(), G_IO_IN,
                      [](gint, GIOCondition, gpointer data) -> gboolean {
                          auto& self = *static_cast<Listener*>(data);
                          self.lock.serve_request(self.raise);
                          return G_SOURCE_CONTINUE;
                      },
                      &*listener);
    }

    window.show_page();
#ifdef MORVATHEN_TEST_BUILD
    test_hook.mark("window shown");
#endif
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
#ifdef MORVATHEN_DEMO_BUILD
    demo_site.reset();
#endif
    // Tasks still running are dropped with the process; every change was saved when made.
    std::fflush(nullptr);
    std::_Exit(running.exit_status);
}

}  // namespace morvathen::shell
