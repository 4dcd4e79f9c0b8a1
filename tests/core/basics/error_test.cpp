#include "core/basics/error.hpp"

#include <gtest/gtest.h>

#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

struct TextCase {
    const char* name;
    Error error;
    std::string full;
    std::string short_form;
};

TEST(ErrorText, ConversionsFollowTheChain) {
    const auto denied = std::make_error_code(std::errc::permission_denied);
    const std::vector<TextCase> cases = {
        {"plain message", Error::message("boom"), "other|boom", "other|boom"},
        {"coded under two contexts",
         Error::coded("notPublished", "patch-Z.MPQ").context("download").context("play"),
         "notPublished|patch-Z.MPQ", "other|play"},
        {"first coded wins", Error::coded("damaged", "a").context("inner").context("x"),
         "damaged|a", "other|x"},
        {"coded with empty detail", Error::coded("busy"), "busy|", "other|busy"},
        {"permission denied is locked",
         Error::system(denied, "cannot write Data/patch-Z.MPQ").context("move"), "locked|",
         "other|move"},
        {"read-only filesystem is locked",
         Error::system(std::make_error_code(std::errc::read_only_file_system), "cannot create x"),
         "locked|", "other|cannot create x"},
        {"file in use is locked", Error::system(file_in_use_error()).context("rename"), "locked|",
         "other|rename"},
        {"coded beats locked", Error::coded("cannotWrite", "x").context("a"), "cannotWrite|x",
         "other|a"},
        {"uncoded chain joined",
         Error::system(std::make_error_code(std::errc::no_such_file_or_directory), "cannot read x")
             .context("check"),
         "other|check: cannot read x: No such file or directory", "other|check"},
        {"a command's own code", Error::direct("noGame"), "noGame|", "noGame|"},
        {"a command's own code with detail", Error::direct("busy", "play"), "busy|play",
         "busy|play"},
        {"a command's own code under context", Error::direct("noGame").context("open"), "noGame|",
         "other|open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.full_text(), c.full);
        EXPECT_EQ(c.error.short_text(), c.short_form);
    }
}

TEST(ErrorText, WordsFromOutsideFindOnlyListedCodes) {
    EXPECT_EQ(ErrorCode::find("tooMany").value().name(), "tooMany");
    EXPECT_FALSE(ErrorCode::find("accountBanned"));
    EXPECT_FALSE(ErrorCode::find(""));
    EXPECT_FALSE(ErrorCode::find("busy|"));
}

TEST(ErrorText, CodedLinkShowsItsCodeInTheChain) {
    const auto error = Error::coded("paused", "ignored detail").context("download patch-Z.MPQ");
    EXPECT_EQ(error.chain_text(), "download patch-Z.MPQ: paused");
}

Result<int> half(int value) {
    if (value % 2 != 0) {
        return fail_coded("badPackage", std::to_string(value));
    }
    return value / 2;
}

Result<int> quarter(int value) {
    TRY(const int once, half(value), "first half");
    TRY(const int twice, half(once), "second half");
    return twice;
}

TEST(ErrorText, TryPassesTheErrorUpWithContext) {
    EXPECT_EQ(quarter(8).value(), 2);
    const auto failed = quarter(6);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().chain_text(), "second half: badPackage");
    EXPECT_THAT(failed, test::HasCode("badPackage", "3"));
}

Result<> halve_into(int value, int& out, int& contexts_built) {
    const auto counted = [&](std::string text) {
        ++contexts_built;
        return text;
    };
    TRY(out, half(value), counted("halving " + std::to_string(value)));
    TRY_VOID(half(out) ? Result<>{} : fail_message("odd half"),
             coded("cannotWrite", "half of " + std::to_string(value)));
    return {};
}

TEST(ErrorText, TryWrapsInACodedRecordAndBuildsTheContextOnlyOnFailure) {
    int out = 0;
    int contexts_built = 0;
    EXPECT_THAT(halve_into(8, out, contexts_built), test::IsOk());
    EXPECT_EQ(out, 4);
    EXPECT_EQ(contexts_built, 0);

    const auto odd_half = halve_into(6, out, contexts_built);
    EXPECT_THAT(odd_half, test::HasCode("cannotWrite", "half of 6"));
    EXPECT_EQ(odd_half.error().chain_text(), "cannotWrite: odd half");
    EXPECT_EQ(contexts_built, 0);

    const auto odd = halve_into(5, out, contexts_built);
    EXPECT_EQ(odd.error().chain_text(), "halving 5: badPackage");
    EXPECT_EQ(contexts_built, 1);
}

}  // namespace
}  // namespace morvathen
