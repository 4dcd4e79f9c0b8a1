// Minisign keys and signatures, made by the minisign tool itself.
#include "core/update/minisign.hpp"

#include <gtest/gtest.h>

#include "core/basics/base64.hpp"
#include "tests/support/minisign_signer.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen::update {
namespace {

using test::MinisignSigner;

constexpr std::string_view k_content = "the launcher's release package\n";

std::string outcome(const MinisignSigner& signer, std::string_view signature_file,
                    std::string_view content = k_content) {
    const auto key = parse_minisign_key(signer.public_key_file());
    if (!key) {
        return key.error().chain_text();
    }
    const auto signature = parse_minisign_signature(signature_file);
    if (!signature) {
        return signature.error().chain_text();
    }
    const auto verified = verify_minisign(*key, *signature, content);
    return verified ? "ok" : verified.error().chain_text();
}

// The signature file with its line `index` (0 to 3) replaced.
std::string with_line(const std::string& file, std::size_t index, const std::string& line) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        const auto end = file.find('\n', start);
        lines.push_back(file.substr(start, end - start));
        start = end == std::string::npos ? file.size() : end + 1;
    }
    lines.at(index) = line;
    std::string joined;
    for (const auto& each : lines) {
        joined += each + "\n";
    }
    return joined;
}

std::string line(const std::string& file, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = file.find('\n', start) + 1;
    }
    return file.substr(start, file.find('\n', start) - start);
}

class Minisign : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_signer = new MinisignSigner();
        s_other = new MinisignSigner();
    }
    static void TearDownTestSuite() {
        delete s_signer;
        delete s_other;
    }
    static MinisignSigner* s_signer;
    static MinisignSigner* s_other;
};

MinisignSigner* Minisign::s_signer = nullptr;
MinisignSigner* Minisign::s_other = nullptr;

TEST_F(Minisign, VerifiesBothFormsOfTheTool) {
    for (const auto form : {MinisignSigner::Form::prehashed, MinisignSigner::Form::legacy}) {
        SCOPED_TRACE(form == MinisignSigner::Form::prehashed ? "prehashed" : "legacy");
        const auto file = s_signer->sign(k_content, form);
        EXPECT_EQ(outcome(*s_signer, file), "ok");
        EXPECT_EQ(parse_minisign_signature(file)->prehashed,
                  form == MinisignSigner::Form::prehashed);
    }
}

TEST_F(Minisign, RefusesWhatWasNotSignedWithTheKey) {
    const std::string good = s_signer->sign(k_content);
    const std::string legacy = s_signer->sign(k_content, MinisignSigner::Form::legacy);
    std::string signature_bytes = decode_base64(line(good, 1)).value();
    std::string wrong_algorithm = signature_bytes;
    wrong_algorithm[1] = 'x';
    std::string flipped_content(k_content);
    flipped_content[3] ^= 0x01;

    struct Case {
        std::string name;
        std::string signature_file;
        std::string content;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"signed by another key", s_other->sign(k_content), std::string(k_content),
         "the package was signed with another key"},
        {"flipped byte in the file", good, flipped_content,
         "the package's signature does not verify"},
        {"flipped byte in the legacy form", legacy, flipped_content,
         "the package's signature does not verify"},
        {"changed trusted comment", with_line(good, 2, line(good, 2) + "x"), std::string(k_content),
         "the signature's trusted comment does not verify"},
        {"truncated Base64", with_line(good, 1, line(good, 1).substr(0, 60)),
         std::string(k_content), "the signature is not a minisign signature"},
        {"Base64 without its padding",
         with_line(good, 3, line(good, 3).substr(0, line(good, 3).size() - 2)),
         std::string(k_content), "the signature is not a minisign signature"},
        {"wrong algorithm", with_line(good, 1, base64_encode(wrong_algorithm)),
         std::string(k_content), "the signature's algorithm is not Ed25519"},
        {"no trusted comment line", with_line(good, 2, "comment: x"), std::string(k_content),
         "the signature is not a minisign signature"},
        {"empty file", "", std::string(k_content), "the signature is not a minisign signature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(*s_signer, c.signature_file, c.content), c.expected);
    }
}

TEST_F(Minisign, SignatureNamingTheKeyButSignedByAnotherFails) {
    // The other key's signature with this key's id: only the signature check can refuse it.
    const std::string foreign = s_other->sign(k_content);
    std::string bytes = decode_base64(line(foreign, 1)).value();
    const std::string own_id = decode_base64(line(s_signer->public_key_file(), 1))->substr(2, 8);
    bytes.replace(2, 8, own_id);
    EXPECT_EQ(outcome(*s_signer, with_line(foreign, 1, base64_encode(bytes))),
              "the package's signature does not verify");
}

TEST_F(Minisign, ReadsTheKeyAsTheBuildCarriesIt) {
    // The whole public key file, comment line and all. Its length varies: minisign writes the
    // key id in the comment without leading zeros.
    const std::string base64 = s_signer->pubkey_base64();
    EXPECT_EQ(decode_base64(base64).value(), s_signer->public_key_file());
    const auto key = parse_minisign_key_base64(base64);
    ASSERT_THAT(key, test::IsOk());
    EXPECT_EQ(outcome(*s_signer, s_signer->sign(k_content)), "ok");

    struct Case {
        std::string name;
        std::string base64;
        std::string expected;
    };
    const std::string key_line = line(s_signer->public_key_file(), 1);
    const std::vector<Case> cases = {
        {"none built in", "", "this launcher has no key to verify updates with"},
        {"not Base64", "not a key!", "the update key is not a minisign public key"},
        {"one line only", base64_encode(key_line + "\n"),
         "the update key is not a minisign public key"},
        {"a cut key", base64_encode("untrusted comment: k\n" + key_line.substr(0, 40) + "\n"),
         "the update key is not a minisign public key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse_minisign_key_base64(c.base64);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().chain_text(), c.expected);
    }
}

// The file in pieces of `piece` bytes through a stream, as the update's download hands it over.
std::string streamed(const MinisignSigner& signer, std::string_view signature_file,
                     std::string_view content, std::size_t piece) {
    const auto key = parse_minisign_key(signer.public_key_file());
    const auto signature = parse_minisign_signature(signature_file);
    if (!key || !signature) {
        return "unreadable";
    }
    auto stream = MinisignStream::start(*key, *signature);
    if (!stream) {
        return stream.error().chain_text();
    }
    for (std::size_t at = 0; at < content.size(); at += piece) {
        stream->add(content.substr(at, piece));
    }
    const auto verified = stream->finish();
    return verified ? "ok" : verified.error().chain_text();
}

TEST_F(Minisign, StreamVerifiesThePrehashedFormPieceByPiece) {
    const std::string content(100'000, 'p');
    const std::string good = s_signer->sign(content);
    std::string flipped = content;
    flipped[77'777] ^= 0x01;
    struct Case {
        std::string name;
        std::string signature_file;
        std::string content;
        std::size_t piece;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"in one piece", good, content, content.size(), "ok"},
        {"in odd pieces", good, content, 4093, "ok"},
        {"byte by byte", s_signer->sign(k_content), std::string(k_content), 1, "ok"},
        {"flipped byte", good, flipped, 4096, "the package's signature does not verify"},
        {"cut short", good, content.substr(0, content.size() - 1), 4096,
         "the package's signature does not verify"},
        {"signed by another key", s_other->sign(content), content, 4096,
         "the package was signed with another key"},
        {"changed trusted comment", with_line(good, 2, line(good, 2) + "x"), content, 4096,
         "the signature's trusted comment does not verify"},
        {"legacy form", s_signer->sign(content, MinisignSigner::Form::legacy), content, 4096,
         "the package's signature is of minisign's legacy form, which signs the whole file at "
         "once: sign it prehashed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(streamed(*s_signer, c.signature_file, c.content, c.piece), c.expected);
    }
}

TEST_F(Minisign, TrustedCommentVerifiesWithoutTheFile) {
    const auto key = parse_minisign_key(s_signer->public_key_file()).value();
    const std::string good =
        s_signer->sign(k_content, MinisignSigner::Form::prehashed, "timestamp:1 version:0.2.0");
    struct Case {
        std::string name;
        std::string signature_file;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"as signed", good, "ok"},
        {"another version written in",
         with_line(good, 2, "trusted comment: timestamp:1 version:0.1.0"),
         "the signature's trusted comment does not verify"},
        {"signed by another key", s_other->sign(k_content),
         "the package was signed with another key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto signature = parse_minisign_signature(c.signature_file).value();
        const auto verified = verify_trusted_comment(key, signature);
        EXPECT_EQ(verified ? "ok" : verified.error().chain_text(), c.expected);
    }
    EXPECT_EQ(parse_minisign_signature(good)->trusted_comment, "timestamp:1 version:0.2.0");
}

}  // namespace
}  // namespace morvathen::update
