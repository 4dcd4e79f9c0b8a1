#include "demo/site/certificate.hpp"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>

namespace morvathen::demo {

namespace {

constexpr long k_valid_days = 825;
constexpr int k_renew_days = 7;

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

bool add_extension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) {
        return false;
    }
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    return true;
}

Result<Certificate> load(const std::filesystem::path& pem, const std::filesystem::path& key_file) {
    BioPtr cert_bio(BIO_new_file(pem.c_str(), "r"));
    BioPtr key_bio(BIO_new_file(key_file.c_str(), "r"));
    if (!cert_bio || !key_bio) {
        return fail_message("no certificate in " + pem.parent_path().string());
    }
    Certificate loaded{.cert = std::unique_ptr<X509, X509Free>(
                           PEM_read_bio_X509(cert_bio.get(), nullptr, nullptr, nullptr)),
                       .key = std::unique_ptr<EVP_PKEY, KeyFree>(
                           PEM_read_bio_PrivateKey(key_bio.get(), nullptr, nullptr, nullptr)),
                       .pem = pem};
    if (!loaded.cert || !loaded.key ||
        X509_check_private_key(loaded.cert.get(), loaded.key.get()) != 1) {
        return fail_message("the certificate in " + pem.parent_path().string() + " does not read");
    }
    // Renewed a week before it ends, so that a running demo never meets an expired one.
    const ASN1_TIME* not_after = X509_get0_notAfter(loaded.cert.get());
    int days = 0;
    int seconds = 0;
    if (ASN1_TIME_diff(&days, &seconds, nullptr, not_after) != 1 || days < k_renew_days) {
        return fail_message("the certificate in " + pem.parent_path().string() + " is expiring");
    }
    return loaded;
}

Result<Certificate> make(const std::filesystem::path& pem, const std::filesystem::path& key_file) {
    Certificate made{.cert = std::unique_ptr<X509, X509Free>(X509_new()),
                     .key = std::unique_ptr<EVP_PKEY, KeyFree>(EVP_EC_gen("P-256")),
                     .pem = pem};
    if (!made.cert || !made.key) {
        return fail_message("cannot make a key for the demo site");
    }
    X509* cert = made.cert.get();
    X509_set_version(cert, 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), k_valid_days * 24 * 3600);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Morvathen demo site"), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    const bool extended =
        add_extension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
        add_extension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
        add_extension(cert, NID_ext_key_usage, "serverAuth") &&
        add_extension(cert, NID_subject_key_identifier, "hash") &&
        add_extension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    if (!extended || X509_sign(cert, made.key.get(), EVP_sha256()) <= 0) {
        return fail_message("cannot sign the demo site's certificate");
    }

    const auto old_mask = ::umask(077);
    BioPtr key_bio(BIO_new_file(key_file.c_str(), "w"));
    ::umask(old_mask);
    if (!key_bio || PEM_write_bio_PrivateKey(key_bio.get(), made.key.get(), nullptr, nullptr, 0,
                                             nullptr, nullptr) != 1) {
        return fail_message("cannot write " + key_file.string());
    }
    BioPtr cert_bio(BIO_new_file(pem.c_str(), "w"));
    if (!cert_bio || PEM_write_bio_X509(cert_bio.get(), cert) != 1) {
        return fail_message("cannot write " + pem.string());
    }
    return made;
}

}  // namespace

Result<Certificate> load_or_make_certificate(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail_message("cannot create " + folder.string());
    }
    const auto pem = folder / "site.pem";
    const auto key_file = folder / "site.key";
    if (auto loaded = load(pem, key_file)) {
        return loaded;
    }
    return make(pem, key_file);
}

}  // namespace morvathen::demo
