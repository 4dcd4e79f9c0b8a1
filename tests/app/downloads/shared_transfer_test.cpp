// The transfer checks the Windows test program also runs under Wine, here against this
// program's own site.
#include <gtest/gtest.h>

#include <memory>

#include "tests/shared/transfer_checks.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/transfer_test_site.hpp"

namespace morvathen::test {
namespace {

class SharedTransfer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_site = std::make_unique<TransferTestSite>(); }
    static void TearDownTestSuite() { s_site.reset(); }

    static SiteConfig site() { return s_site->site().config(); }
    static void expect_none(const Findings& found) {
        EXPECT_EQ(found.problems(), std::vector<std::string>{});
    }

    TempDir m_folder;
    static std::unique_ptr<TransferTestSite> s_site;
};

std::unique_ptr<TransferTestSite> SharedTransfer::s_site;

TEST_F(SharedTransfer, AWholeDownloadIsVerifiedAndPutInPlace) {
    expect_none(check_whole_download(site(), m_folder.path()));
}

TEST_F(SharedTransfer, ADownloadCutShortResumesWithARange) {
    expect_none(check_cut_download_resumes(site(), m_folder.path()));
}

TEST_F(SharedTransfer, ADamagedDownloadIsRefusedByItsDigest) {
    expect_none(check_damaged_download_refused(site(), m_folder.path()));
}

TEST_F(SharedTransfer, AnUntrustedSiteIsOffline) {
    expect_none(check_untrusted_site_is_offline(make_site_config(site().base), m_folder.path()));
}

TEST_F(SharedTransfer, AZipIsReadAndADamagedEntryIsNot) {
    expect_none(check_zip_read());
}

TEST_F(SharedTransfer, TheReleaseSignatureVerifiesAndABadOneIsRefused) {
    expect_none(check_release_signature(site()));
}

}  // namespace
}  // namespace morvathen::test
