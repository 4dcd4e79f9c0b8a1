#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/platform/credential_store.hpp"
#include "tests/support/account_site.hpp"
#include "tests/support/recording_typer.hpp"
#include "tests/support/secret_service_session.hpp"
#include "tests/support/test_app.hpp"

namespace morvathen::test {

// The launcher against the local HTTPS site with the real Secret Service, for suites that run
// only under tests/support/with-keyring.sh. The credential is removed before and after.
class KeyringAccountTest : public testing::Test {
protected:
    KeyringAccountTest() = default;
    // With a typer of the test's choosing instead of the recording one.
    explicit KeyringAccountTest(std::unique_ptr<platform::TicketTyper> given_typer)
        : m_given_typer(std::move(given_typer)) {}

    void SetUp() override {
        if (!running_under_secret_service("keyring")) {
            GTEST_SKIP() << "needs tests/support/with-keyring.sh";
        }
        store().remove();
    }
    void TearDown() override {
        if (running_under_secret_service("keyring")) {
            store().remove();
        }
    }

    platform::CredentialStore& store() { return *app.app().platform().credentials; }
    Prefs prefs() { return app.state().prefs(); }
    void set_prefs(const std::function<void(Prefs&)>& change) {
        Prefs changed = prefs();
        change(changed);
        ASSERT_TRUE(app.state().save_prefs(changed));
    }
    std::string log() { return read_file(app.state().log_path()); }

    // Signed in as `name` with `token` stored, without asking the site.
    void sign_in_locally(const std::string& name, const std::string& token) {
        ASSERT_TRUE(store().write(token));
        set_prefs([&](Prefs& p) {
            p.signed_in_as = name;
            p.account_name = name;
        });
    }

    HttpsSite site;

private:
    // Declared before `app`, which takes one of them over; `typer` stays the way to read the
    // recording one.
    std::unique_ptr<RecordingTyper> m_typer = std::make_unique<RecordingTyper>();
    std::unique_ptr<platform::TicketTyper> m_given_typer;

protected:
    RecordingTyper& typer = *m_typer;
    TestApp app{site.config(),
                Platform{.credentials = platform::make_credential_store(),
                         .typer = m_given_typer ? std::move(m_given_typer)
                                                : std::unique_ptr<platform::TicketTyper>(
                                                      std::move(m_typer))}};
};

}  // namespace morvathen::test
