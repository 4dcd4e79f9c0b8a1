#include "app/duskglass/mod_steps.hpp"

#include <gtest/gtest.h>

#include "app/app.hpp"
#include "tests/support/duskglass_folder.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen {
namespace {

class DuskglassStep : public ::testing::Test {
protected:
    DuskglassStep() {
        std::filesystem::create_directories(m_game / "data");
        Prefs prefs;
        prefs.game_dir = m_game.path().string();
        auto state = std::make_unique<AppState>(m_game / "data/prefs.json",
                                                m_game / "data/launcher.log", prefs, SiteData{});
        m_app = std::make_unique<App>(make_site_config("https://morvathen.example"),
                                      std::move(state), Platform{}, nullptr, m_events);
        m_app->state().reinstall_requested.store(true);
    }

    std::string step_with(std::optional<DuskglassFeed> release) {
        SiteData site;
        site.duskglass = std::move(release);
        m_app->state().set_site(std::move(site));
        const auto fetched = fetch_duskglass_package(*m_app, m_game.path(), 0, 2, 0);
        if (!fetched) {
            return fetched.error().full_text();
        }
        const auto outcome = install_duskglass_package(*m_app, m_game.path(), *fetched);
        return outcome ? "ok" : outcome.error().full_text();
    }

    test::DuskglassFolder m_game;
    test::RecordingSink m_events;
    std::unique_ptr<App> m_app;
};

TEST_F(DuskglassStep, RefusesWhatItCannotFetchBeforeAnyDownload) {
    EXPECT_EQ(step_with(std::nullopt), "notPublished|Duskglass");
    DuskglassFeed release{.version = "0.7.1",
                          .url = "https://elsewhere.example/Duskglass-0.7.1.zip",
                          .size = 10,
                          .sha256 = std::string(64, '0')};
    EXPECT_EQ(step_with(release), "badPackage|https://elsewhere.example/Duskglass-0.7.1.zip");
    release.url = "https://morvathen.example/patches/duskglass/Duskglass.zip";
    release.version = "../../0.7.1";
    EXPECT_EQ(step_with(release), "badPackage|../../0.7.1");

    EXPECT_TRUE(m_events.events().empty());
    EXPECT_FALSE(m_game.has("Morvathen/download"));
    EXPECT_TRUE(m_app->state().reinstall_requested.load());  // cleared only by a success
}

}  // namespace
}  // namespace morvathen
