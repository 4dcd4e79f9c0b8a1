#include "app/platform/linux/trust_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/https_site.hpp"
#include "tests/support/result_matchers.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen::platform {
namespace {

int certificates(X509_STORE* store) {
    return sk_X509_OBJECT_num(X509_STORE_get0_objects(store));
}

TEST(TrustStore, HoldsTheSystemsCertificatesAndTheSitesOnceEach) {
    const auto system = trust_store("");
    ASSERT_THAT(system, test::IsOk());
    EXPECT_GT(certificates(*system), 0) << "no certificate of the system's was read";
    EXPECT_EQ(*trust_store(""), *system);

    const test::HttpsSite site;
    const auto with_site = trust_store(site.ca_file().string());
    ASSERT_THAT(with_site, test::IsOk());
    EXPECT_NE(*with_site, *system);
    EXPECT_GT(certificates(*with_site), certificates(*system));
    EXPECT_EQ(*trust_store(site.ca_file().string()), *with_site);
}

TEST(TrustStore, ABundleThatDoesNotReadFailsUntilItDoes) {
    const test::TempDir folder;
    const std::string bundle = (folder / "site-ca.pem").string();
    const auto missing = trust_store(bundle);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().chain_text().find(bundle), std::string::npos);

    const test::HttpsSite site;
    std::filesystem::copy_file(site.ca_file(), bundle);
    EXPECT_TRUE(trust_store(bundle));
}

}  // namespace
}  // namespace morvathen::platform
