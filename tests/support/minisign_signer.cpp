#include "tests/support/minisign_signer.hpp"

#include <cstdlib>
#include <stdexcept>

#include "core/basics/base64.hpp"

namespace morvathen::test {

namespace {

// Paths here come from TempDir and the comments from the tests: no shell quoting is needed
// beyond single quotes.
void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) != 0) {
        throw std::runtime_error("the minisign tool failed: " + command);
    }
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

MinisignSigner::MinisignSigner() {
    run("minisign -G -W -p " + quoted((m_folder / "key.pub").string()) + " -s " +
        quoted((m_folder / "key.sec").string()));
    m_public_key = read_file(m_folder / "key.pub");
}

std::string MinisignSigner::pubkey_base64() const {
    return base64_encode(m_public_key);
}

std::string MinisignSigner::sign(std::string_view content, Form form,
                                 const std::string& trusted_comment) const {
    const auto file = m_folder.write("content", content);
    const auto signature = m_folder / "content.minisig";
    run(std::string("minisign -S") + (form == Form::legacy ? " -l" : "") + " -s " +
        quoted((m_folder / "key.sec").string()) + " -m " + quoted(file.string()) + " -x " +
        quoted(signature.string()) + " -t " + quoted(trusted_comment));
    return read_file(signature);
}

}  // namespace morvathen::test
