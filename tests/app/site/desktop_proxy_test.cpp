// A player whose proxy is set in the desktop's network settings reaches the site through it; the
// proxy variables, where set, come first. The desktop here is GNOME's settings in a key file, read
// by GIO as on a real desktop, and the proxy a real one that tunnels the HTTPS connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/support/connect_proxy.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;

constexpr const char* k_feed_path = "/patches/launcher/launcher.json";

// The desktop's proxy settings as GNOME keeps them; no proxy unless one is given.
void write_desktop_settings(const fs::path& config, std::optional<int> proxy_port) {
    const fs::path keyfile = config / "glib-2.0" / "settings" / "keyfile";
    fs::create_directories(keyfile.parent_path());
    std::string text = "[system/proxy]\nmode='none'\n";
    if (proxy_port) {
        // GNOME leaves out loopback addresses by default; the site here is on one.
        text =
            "[system/proxy]\nmode='manual'\nignore-hosts=@as []\n\n[system/proxy/https]\n"
            "host='127.0.0.1'\nport=" +
            std::to_string(*proxy_port) + "\n";
    }
    test::write_file(keyfile, text);
}

TEST(DesktopProxy, TheSiteIsReachedThroughTheProxyTheSettingsName) {
    test::HttpsSite site;
    site.set(k_feed_path, {.body = "{}"});
    const std::string site_target = "127.0.0.1:" + std::to_string(site.port());

    struct Case {
        const char* name;
        bool desktop_has_proxy;
        bool variable_set;
        bool through_desktop;
        bool through_variable;
    };
    for (const auto& c : {Case{"the desktop's proxy", true, false, true, false},
                          Case{"the variable before the desktop's", true, true, false, true},
                          Case{"no proxy anywhere", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        test::ConnectProxy desktop_proxy;
        test::ConnectProxy variable_proxy;
        test::TempDir config;
        write_desktop_settings(config.path(), c.desktop_has_proxy
                                                  ? std::optional<int>(desktop_proxy.port())
                                                  : std::nullopt);
        site.clear_requests();
        test::HostProcess host({
            {"MORVATHEN_SITE", site.base()},
            {"MORVATHEN_CA_FILE", site.ca_file().string()},
            {"XDG_CONFIG_HOME", config.path().string()},
            {"XDG_CURRENT_DESKTOP", "GNOME"},
            {"GSETTINGS_BACKEND", "keyfile"},
            {"https_proxy", c.variable_set ? variable_proxy.address() : ""},
            {"no_proxy", ""},
        });
        const auto status = host.call("status", {{"refresh", true}});
        ASSERT_TRUE(status) << host.transcript();
        EXPECT_FALSE(site.requests_to(k_feed_path).empty()) << host.transcript();
        EXPECT_EQ(host.finish(), 0);

        const auto tunnels = [&](const test::ConnectProxy& proxy) {
            const auto targets = proxy.targets();
            EXPECT_TRUE(std::ranges::all_of(targets, [&](const auto& t) {
                return t == site_target;
            })) << "a tunnel elsewhere than the site";
            return !targets.empty();
        };
        EXPECT_EQ(tunnels(desktop_proxy), c.through_desktop);
        EXPECT_EQ(tunnels(variable_proxy), c.through_variable);
    }
}

}  // namespace
}  // namespace morvathen
