#include "app/platform/credential_store.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/files_holding.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/secret_service_session.hpp"

namespace morvathen::platform {
namespace {

std::string repeat(std::string_view part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

const std::string k_emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units, four bytes

TEST(TokenLimit, CountsUtf16Units) {
    struct Case {
        const char* name;
        std::string token;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"1280 ASCII", std::string(1280, 'a'), true},
        {"1281 ASCII", std::string(1281, 'a'), false},
        {"640 emoji are 1280 units in 2560 bytes", repeat(k_emoji, 640), true},
        {"639 emoji and 3 letters are 1281 units", repeat(k_emoji, 639) + "abc", false},
        {"1280 two-byte letters", repeat("\xC3\xA9", 1280), true},
        {"invalid UTF-8", "a\xFF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(token_fits_store(c.token), c.fits);
    }
}

class SecretServiceKeyring : public testing::Test {
protected:
    void SetUp() override {
        if (!test::running_under_secret_service("keyring")) {
            GTEST_SKIP() << "needs tests/support/with-keyring.sh";
        }
        m_store->remove();
    }
    void TearDown() override { m_store->remove(); }

    std::unique_ptr<CredentialStore> m_store = make_credential_store();
};

TEST_F(SecretServiceKeyring, StoresReadsReplacesAndDeletes) {
    EXPECT_EQ(m_store->read(), std::nullopt);
    ASSERT_TRUE(m_store->write("first-token"));
    EXPECT_EQ(m_store->read(), "first-token");

    const std::string second = "zweites-T\xC3\xB6ken " + k_emoji;
    ASSERT_TRUE(m_store->write(second));
    EXPECT_EQ(m_store->read(), second);
    // A second store of this kind sees the same single entry.
    EXPECT_EQ(make_credential_store()->read(), second);

    m_store->remove();
    EXPECT_EQ(m_store->read(), std::nullopt);
    m_store->remove();  // deleting nothing is no failure
}

TEST_F(SecretServiceKeyring, TakesTokensUpTo1280UnitsAndRefusesLonger) {
    const std::string longest = repeat(k_emoji, 640);
    ASSERT_TRUE(m_store->write(longest));
    EXPECT_EQ(m_store->read(), longest);

    struct Case {
        const char* name;
        std::string token;
    };
    const std::vector<Case> refused = {
        {"1281 ASCII", std::string(1281, 'x')},
        {"1281 units with emoji", repeat(k_emoji, 639) + "abc"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto written = m_store->write(c.token);
        ASSERT_THAT(written, test::HasCode("other", "credential manager"));
        EXPECT_EQ(m_store->read(), longest) << "a refused token leaves the earlier one";
    }
}

TEST_F(SecretServiceKeyring, TokenIsInNoPlainFile) {
    const std::string token = "plain-text-marker-5d1c0a";
    ASSERT_TRUE(m_store->write(token));
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(test::files_holding(home, token), std::vector<std::filesystem::path>{});
    if (const char* data = std::getenv("XDG_DATA_HOME")) {
        EXPECT_EQ(test::files_holding(data, token), std::vector<std::filesystem::path>{});
    }
}

TEST(SecretServiceMissing, WritingFailsAndReadingFindsNothing) {
    if (!test::running_under_secret_service("none")) {
        GTEST_SKIP() << "needs tests/support/without-secret-service.sh";
    }
    const auto store = make_credential_store();
    const auto written = store->write("some-token");
    ASSERT_THAT(written, test::HasCode("other", "credential manager"));
    EXPECT_EQ(store->read(), std::nullopt);
    store->remove();
}

}  // namespace
}  // namespace morvathen::platform
