#include <windows.h>
// wincred.h needs the types of windows.h first.
#include <wincred.h>

#include <vector>

#include "app/platform/credential_store.hpp"
#include "tests/windows/check.hpp"

namespace {

using namespace morvathen;

// The raw entry as other Windows programs see it.
struct RawEntry {
    DWORD type = 0;
    DWORD persist = 0;
    std::wstring user;
    std::vector<BYTE> secret;
};

std::optional<RawEntry> raw_entry() {
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(L"device.Morvathen Launcher", CRED_TYPE_GENERIC, 0, &credential)) {
        return std::nullopt;
    }
    RawEntry entry{credential->Type, credential->Persist,
                   credential->UserName ? credential->UserName : L"",
                   std::vector<BYTE>(credential->CredentialBlob,
                                     credential->CredentialBlob + credential->CredentialBlobSize)};
    CredFree(credential);
    return entry;
}

std::vector<BYTE> utf16_bytes(const std::wstring& text) {
    const auto* first = reinterpret_cast<const BYTE*>(text.data());
    return {first, first + text.size() * sizeof(wchar_t)};
}

WINDOWS_TEST(CredentialWriteReadDeleteKeepTheToken) {
    struct Case {
        const char* name;
        std::string token;
        std::wstring as_utf16;
    };
    const std::vector<Case> cases = {
        {"plain", "tok.abc-123_XYZ", L"tok.abc-123_XYZ"},
        {"non-ASCII", "jeton-\xc3\xa9t\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80",
         L"jeton-\u00e9t\u00e9-\u20ac-\U0001F600"},
        {"the longest that fits", std::string(1280, 'k'), std::wstring(1280, L'k')},
    };
    const auto store = platform::make_credential_store();
    for (const auto& c : cases) {
        const windows_tests::CaseScope scope(c.name);
        CHECK(store->write(c.token).has_value());
        CHECK(store->read() == std::optional(c.token));
        const auto raw = raw_entry();
        CHECK(raw.has_value());
        if (raw) {
            CHECK_EQ(raw->type, DWORD{CRED_TYPE_GENERIC});
            CHECK_EQ(raw->persist, DWORD{CRED_PERSIST_ENTERPRISE});
            CHECK(raw->user == L"device");
            // UTF-16 little-endian without a terminating zero.
            CHECK(raw->secret == utf16_bytes(c.as_utf16));
        }
        store->remove();
        CHECK(!store->read().has_value());
        CHECK(!raw_entry().has_value());
    }
}

WINDOWS_TEST(CredentialWriteReplacesTheEarlierToken) {
    const auto store = platform::make_credential_store();
    CHECK(store->write("first").has_value());
    CHECK(store->write("second").has_value());
    CHECK(store->read() == std::optional<std::string>("second"));
    store->remove();
}

WINDOWS_TEST(CredentialRefusalsFailAsCredentialManagerAndKeepTheEntry) {
    struct Case {
        const char* name;
        std::string token;
    };
    // A character outside the basic plane takes two UTF-16 units.
    const std::vector<Case> cases = {
        {"1281 units", std::string(1281, 'k')},
        {"1279 units and one of two", std::string(1279, 'k') + "\xf0\x9f\x98\x80"},
        {"invalid UTF-8", "tok\xff"},
    };
    const auto store = platform::make_credential_store();
    CHECK(store->write("kept").has_value());
    for (const auto& c : cases) {
        const windows_tests::CaseScope scope(c.name);
        const auto written = store->write(c.token);
        CHECK(!written.has_value());
        if (!written) {
            CHECK_EQ(written.error().full_text(), std::string("other|credential manager"));
        }
        CHECK(store->read() == std::optional<std::string>("kept"));
    }
    store->remove();
}

WINDOWS_TEST(CredentialMissingEntryReadsAsNothingAndDeletesQuietly) {
    const auto store = platform::make_credential_store();
    store->remove();
    CHECK(!store->read().has_value());
    store->remove();  // nothing to delete: no failure, no crash
    CHECK(!store->read().has_value());
}

WINDOWS_TEST(CredentialWithAnOddSecretReadsAsNothing) {
    // Another program wrote three bytes under our name: not UTF-16, so no token.
    std::wstring target = L"device.Morvathen Launcher";
    std::wstring user = L"device";
    BYTE secret[3] = {'a', 0, 'b'};
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.UserName = user.data();
    credential.CredentialBlob = secret;
    credential.CredentialBlobSize = sizeof secret;
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    CHECK(CredWriteW(&credential, 0));
    const auto store = platform::make_credential_store();
    CHECK(!store->read().has_value());
    store->remove();
    CHECK(!raw_entry().has_value());
}

}  // namespace
