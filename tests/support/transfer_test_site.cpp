#include "tests/support/transfer_test_site.hpp"

#include "tests/shared/transfer_site.hpp"
#include "tests/shared/zip_maker.hpp"
#include "tests/support/minisign_signer.hpp"

namespace morvathen::test {

using namespace transfer_site;

TransferTestSite::TransferTestSite() {
    const auto binary = [](std::string body) {
        Route route;
        route.content_type = "application/octet-stream";
        route.body = std::move(body);
        return route;
    };
    m_site.set(std::string(k_whole), binary(file_content()));
    m_site.set(std::string(k_damaged), binary(damaged_content()));
    const std::string rest = "bytes=" + std::to_string(k_cut_at) + "-";
    m_site.set_handler(std::string(k_cut), [binary, rest](const SeenRequest& request) {
        auto route = binary(file_content());
        const auto range = request.header("Range");
        if (!range) {
            route.cut_after = k_cut_at;
        } else if (*range != rest) {
            route = Route{.status = 500, .body = "unexpected range " + *range};
        }
        return route;
    });

    const MinisignSigner signer;
    const MinisignSigner other;
    const std::string package = make_zip(release_entries());
    m_site.set(std::string(k_release), binary(package));
    m_site.set(std::string(k_release_signature), binary(signer.sign(package)));
    m_site.set(std::string(k_other_signature), binary(other.sign(package)));
    m_site.set(std::string(k_release_key), binary(signer.public_key_file()));
}

}  // namespace morvathen::test
