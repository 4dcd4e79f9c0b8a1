// The shared transfer checks (tests/shared/transfer_checks.hpp) against the loopback site that
// scripts/run-windows-tests.sh runs on the Linux side and names in MORVATHEN_TEST_SITE and
// MORVATHEN_CA_FILE.
#include <windows.h>

#include <optional>

#include "app/site/site_config.hpp"
#include "tests/shared/transfer_checks.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;

std::optional<std::string> variable(const char* name) {
    char value[4096] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    if (length == 0 || length >= sizeof value) {
        return std::nullopt;
    }
    return std::string(value, length);
}

std::optional<SiteConfig> test_site() {
    const auto base = variable("MORVATHEN_TEST_SITE");
    const auto ca_file = variable("MORVATHEN_CA_FILE");
    if (!base || !ca_file) {
        windows_tests::record_failure(__FILE__, __LINE__,
                                      "MORVATHEN_TEST_SITE and MORVATHEN_CA_FILE are not set: run "
                                      "scripts/run-windows-tests.sh");
        return std::nullopt;
    }
    return make_site_config(*base, *ca_file);
}

void report(const test::Findings& found) {
    for (const auto& problem : found.problems()) {
        windows_tests::record_failure(__FILE__, __LINE__, problem);
    }
}

WINDOWS_TEST(TransferAWholeDownloadIsVerifiedAndPutInPlace) {
    const windows_tests::TempFolder temp;
    if (const auto site = test_site()) {
        report(test::check_whole_download(*site, temp.path()));
    }
}

WINDOWS_TEST(TransferADownloadCutShortResumesWithARange) {
    const windows_tests::TempFolder temp;
    if (const auto site = test_site()) {
        report(test::check_cut_download_resumes(*site, temp.path()));
    }
}

WINDOWS_TEST(TransferADamagedDownloadIsRefusedByItsDigest) {
    const windows_tests::TempFolder temp;
    if (const auto site = test_site()) {
        report(test::check_damaged_download_refused(*site, temp.path()));
    }
}

WINDOWS_TEST(TransferAZipIsReadAndADamagedEntryIsNot) {
    report(test::check_zip_read());
}

WINDOWS_TEST(TransferTheReleaseSignatureVerifiesAndABadOneIsRefused) {
    if (const auto site = test_site()) {
        report(test::check_release_signature(*site));
    }
}

// Trusting the system's certificates alone, the test site's is not among them: the connection
// fails as offline rather than trusting anything. Wine's Schannel does not check a certificate
// by itself, which Windows' does, so the system's bundle is named here: libcurl then checks the
// chain against it as it does for any named bundle.
WINDOWS_TEST(TransferAnUntrustedSiteIsOffline) {
    const windows_tests::TempFolder temp;
    const auto site = test_site();
    if (!site) {
        return;
    }
    const auto untrusted = make_site_config(site->base, "Z:\\etc\\ssl\\certs\\ca-certificates.crt");
    report(test::check_untrusted_site_is_offline(untrusted, temp.path()));
}

}  // namespace
