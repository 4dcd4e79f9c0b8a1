#pragma once

#include <memory>
#include <utility>

#include "tests/support/keyring_account.hpp"

namespace morvathen::test {

// A play that hands a ticket over: the launcher of KeyringAccountTest against a site with one
// realm without archives, an empty manifest and a ticket for Arthas; the mod is not wanted.
class PlayTicketTest : public KeyringAccountTest {
protected:
    PlayTicketTest() = default;
    // With a typer of the test's choosing instead of the recording one.
    explicit PlayTicketTest(std::unique_ptr<platform::TicketTyper> given_typer)
        : KeyringAccountTest(std::move(given_typer)) {}

    void SetUp() override {
        KeyringAccountTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const Json feed = {{"realmlist", "logon.test"},
                           {"realms",
                            {{{"id", "morvathen"},
                              {"name", "Morvathen"},
                              {"patches", Json::array()},
                              {"image", "a"}}}},
                           {"patchesUrl", site.base() + "/patches/"},
                           {"duskglass", Json::object()}};
        site.set("/patches/launcher/launcher.json", {.body = dump_compact(feed)});
        site.set("/patches/manifest.json", {.body = "{}"});
        site.set(k_ticket_endpoint, json_route({{"username", "Arthas"}, {"ticket", "TCK-1"}}));
        set_prefs([](Prefs& p) { p.duskglass = false; });
    }
};

}  // namespace morvathen::test
