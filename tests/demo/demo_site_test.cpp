// The demo site as the launcher starts it: its own program, on a folder of its own.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/account/account_request.hpp"
#include "app/publish/published_site.hpp"
#include "app/publish/site_check.hpp"
#include "tests/support/spawned_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

using namespace std::chrono_literals;

#ifdef MORVATHEN_DEMO_BUILD

// One run of the demo site on `data`; it ends with its standard input, as with the launcher.
class DemoSiteRun {
public:
    explicit DemoSiteRun(const std::filesystem::path& data)
        : m_process({.arguments = {"/bin/sh", "-c", "sleep 600 | exec \"$0\" --data \"$1\"",
                                   MORVATHEN_BUILD_DIR "/bin/morvathen-demo-site", data.string()},
                     .environment = test::base_environment(),
                     .stderr_file = data.parent_path() / "site.stderr",
                     .extra_fd = -1}) {
        if (const auto line = m_process.read_line(60s)) {
            if (const auto started = parse_json(*line); started && started->is_object()) {
                m_site = make_site_config((*started)["base"].get<std::string>(),
                                          (*started)["caFile"].get<std::string>());
            }
        }
    }

    const std::optional<SiteConfig>& site() const { return m_site; }

private:
    test::SpawnedProcess m_process;
    std::optional<SiteConfig> m_site;
};

std::optional<std::string> signed_in_as(const SiteConfig& site, const std::string& token) {
    const auto me = account_request(site, k_me_path, {{"token", token}});
    return me ? me->username : std::nullopt;
}

// A player who tries the demo twice stays signed in; one who signed out does not come back.
TEST(DemoSite, SignInsOutlastTheSitesRunUntilSignedOut) {
    test::TempDir folder;
    std::string kept;
    std::string ended;
    {
        DemoSiteRun run(folder / "data");
        ASSERT_TRUE(run.site()) << test::read_file(folder / "site.stderr");
        for (auto* token : {&kept, &ended}) {
            const auto login = account_request(*run.site(), k_login_path,
                                               {{"username", "demo"}, {"password", "demo"}});
            ASSERT_TRUE(login && login->token);
            *token = *login->token;
        }
        ASSERT_TRUE(account_request(*run.site(), k_logout_path, {{"token", ended}}));
    }
    // What the site keeps names no token in the clear.
    const std::string file = test::read_file(folder / "data/sign-ins.json");
    EXPECT_EQ(file.find(kept), std::string::npos) << file;

    DemoSiteRun again(folder / "data");
    ASSERT_TRUE(again.site()) << test::read_file(folder / "site.stderr");
    EXPECT_EQ(signed_in_as(*again.site(), kept), "demo");
    EXPECT_EQ(signed_in_as(*again.site(), ended), std::nullopt);
}

// The site the build published for the demo reads, with the demo site's own address in it, as
// the launcher reads a real site.
TEST(DemoSite, ServesTheSiteTheBuildPublished) {
    test::TempDir folder;
    DemoSiteRun run(folder / "data");
    ASSERT_TRUE(run.site()) << test::read_file(folder / "site.stderr");
    auto site = publish::web_site(*run.site());
    for (const auto& fault : publish::check_site(*site, std::nullopt)) {
        ADD_FAILURE() << fault.where << ": " << fault.why;
    }
}

#endif

}  // namespace
}  // namespace morvathen
