#include "core/basics/sha256.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;

WINDOWS_TEST(Sha256FromTheSystemMatchesKnownDigests) {
    struct Case {
        const char* name;
        std::string text;
        std::string digest;
    };
    const std::vector<Case> cases = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        const windows_tests::CaseScope scope(c.name);
        CHECK_EQ(sha256_hex(c.text), c.digest);
        // Streamed in pieces, then the same object again after finishing.
        Sha256 digest;
        digest.update(std::string_view(c.text).substr(0, c.text.size() / 2));
        digest.update(std::string_view(c.text).substr(c.text.size() / 2));
        CHECK_EQ(digest.finish_hex(), c.digest);
        digest.update(c.text);
        CHECK_EQ(digest.finish_hex(), c.digest);
    }
}

WINDOWS_TEST(Sha256OfAFileOrItsFailure) {
    const windows_tests::TempFolder temp;
    windows_tests::write_file(temp.path() / "patch-Z.MPQ", "abc");
    const auto digest = sha256_file_hex(temp.path() / "patch-Z.MPQ", 2);
    CHECK(digest.has_value());
    CHECK_EQ(digest.value_or(""),
             std::string("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const auto missing = sha256_file_hex(temp.path() / "missing.MPQ");
    CHECK(!missing.has_value());
    if (!missing) {
        CHECK_EQ(missing.error().outermost().message,
                 "cannot read " + (temp.path() / "missing.MPQ").string());
    }
}

}  // namespace
