#pragma once

#include <string>
#include <string_view>

#include "tests/support/temp_dir.hpp"

namespace morvathen::test {

// A minisign key pair made by the minisign tool, signing with it as a release would be signed.
class MinisignSigner {
public:
    enum class Form { prehashed, legacy };

    MinisignSigner();

    // The public key file's text, and its Base64 as the launcher's build carries it.
    const std::string& public_key_file() const { return m_public_key; }
    std::string pubkey_base64() const;

    // The signature file's text for `content`.
    std::string sign(std::string_view content, Form form = Form::prehashed,
                     const std::string& trusted_comment = "timestamp:1 file:package.zip") const;

private:
    TempDir m_folder;
    std::string m_public_key;
};

}  // namespace morvathen::test
