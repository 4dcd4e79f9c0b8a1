// The version a release's signature vouches for, read from its trusted comment.
#include "core/update/signed_version.hpp"

#include <gtest/gtest.h>

namespace morvathen::update {
namespace {

TEST(SignedVersion, ReadsTheOneVersionField) {
    struct Case {
        std::string comment;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"version:0.2.0", "0.2.0"},
        {"timestamp:1 file:package.zip version:0.2.0", "0.2.0"},
        // minisign's own comment separates its fields by tabs.
        {"timestamp:1714000000\tfile:morvathen.zip\thashed\tversion:1.4", "1.4"},
        {"version:0.2.0 file:x", "0.2.0"},
        {"timestamp:1 file:package.zip", std::nullopt},
        {"", std::nullopt},
        {"version:", std::nullopt},
        {"version: 0.2.0", std::nullopt},
        {"oldversion:0.1.0 file:x", std::nullopt},
        {"file:version:0.2.0", std::nullopt},
        {"version:0.2.0 version:0.1.0", std::nullopt},
        {"version:0.2.0 version:0.2.0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        EXPECT_EQ(signed_version(c.comment), c.expected);
    }
}

}  // namespace
}  // namespace morvathen::update
