// Signatures and public keys of the launcher's own releases.
#include "core/update/minisign.hpp"
#include "core/update/signed_version.hpp"
#include "fuzz/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvathen;
    using namespace morvathen::update;
    const auto parts = fuzz::parts_of(fuzz::text_of(data, size), 2);
    (void)parse_minisign_key(parts[0]);
    (void)parse_minisign_key_base64(parts[0]);
    const auto signature = parse_minisign_signature(parts[0]);
    if (signature) {
        // Any key: the verification must fail cleanly, never read out of bounds.
        (void)verify_minisign(MinisignKey{}, *signature, parts[1]);
        (void)signed_version(signature->trusted_comment);
        if (auto stream = MinisignStream::start(MinisignKey{}, *signature)) {
            stream->add(parts[1]);
            (void)stream->finish();
        }
    }
    return 0;
}
