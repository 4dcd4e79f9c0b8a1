// Signing with secret keys that the minisign tool made, checked by the launcher's verifier and
// by the minisign tool itself.
#include "core/update/minisign_signing.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/update/signed_version.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::update {
namespace {

using test::IsOk;
using test::read_file;
using test::TempDir;

constexpr std::string_view k_content = "the launcher's release package\n";
constexpr std::string_view k_password = "correct horse";

// Runs a shell command of fixed words and temporary paths (no quoting beyond single quotes).
int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

class MinisignSigning : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new TempDir();
        const std::string at = s_folder->path().string();
        ASSERT_EQ(
            run("minisign -G -W -p '" + at + "/plain.pub' -s '" + at + "/plain.sec' </dev/null"),
            0);
        ASSERT_EQ(run("printf '%s\\n%s\\n' '" + std::string(k_password) + "' '" +
                      std::string(k_password) + "' | minisign -G -p '" + at + "/sealed.pub' -s '" +
                      at + "/sealed.sec'"),
                  0);
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    static std::string file(const std::string& name) { return read_file(*s_folder / name); }

    static TempDir* s_folder;
};

TempDir* MinisignSigning::s_folder = nullptr;

TEST_F(MinisignSigning, SignsSoThatTheLauncherAndMinisignVerify) {
    struct Case {
        std::string name;
        std::string key;
        std::optional<std::string> password;
    };
    const std::vector<Case> cases = {
        {"without password", "plain", std::nullopt},
        {"encrypted", "sealed", std::string(k_password)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = parse_minisign_secret_key(file(c.key + ".sec"), c.password);
        ASSERT_THAT(key, IsOk());
        const auto public_key = parse_minisign_key(file(c.key + ".pub"));
        ASSERT_THAT(public_key, IsOk());
        EXPECT_EQ(key->public_key().id, public_key->id);
        EXPECT_EQ(key->public_key().key, public_key->key);

        const std::string signature_file = minisign_sign(*key, k_content, "version:1.2.3");
        // Deterministic: a build that signs again writes the same bytes.
        EXPECT_EQ(minisign_sign(*key, k_content, "version:1.2.3"), signature_file);
        const auto signature = parse_minisign_signature(signature_file);
        ASSERT_THAT(signature, IsOk());
        EXPECT_TRUE(signature->prehashed);
        EXPECT_EQ(signed_version(signature->trusted_comment), "1.2.3");
        EXPECT_THAT(verify_minisign(*public_key, *signature, k_content), IsOk());
        EXPECT_FALSE(verify_minisign(*public_key, *signature, "another package\n"));

        const auto content = s_folder->write("content-" + c.key, k_content);
        s_folder->write("content-" + c.key + ".minisig", signature_file);
        EXPECT_EQ(run("minisign -V -p '" + (*s_folder / (c.key + ".pub")).string() + "' -m '" +
                      content.string() + "'"),
                  0);
    }
}

TEST_F(MinisignSigning, RefusesKeysItCannotOpenWithoutRepeatingThem) {
    const std::string sealed = file("sealed.sec");
    std::string damaged = file("plain.sec");
    // A character of the key's Base64 in its secret half.
    damaged[damaged.find('\n') + 100] = damaged[damaged.find('\n') + 100] == 'A' ? 'B' : 'A';
    struct Case {
        std::string name;
        std::string key_file;
        std::optional<std::string> password;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no password", sealed, std::nullopt,
         "the secret key is encrypted: its password is needed"},
        {"wrong password", sealed, std::string("wrong"), "wrong password for the secret key"},
        {"damaged", damaged, std::nullopt, "the secret key is damaged"},
        {"a public key", file("plain.pub"), std::nullopt, "not a minisign secret key"},
        {"empty", "", std::nullopt, "not a minisign secret key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = parse_minisign_secret_key(c.key_file, c.password);
        ASSERT_FALSE(key);
        EXPECT_EQ(key.error().chain_text(), c.message);
    }
}

}  // namespace
}  // namespace morvathen::update
