#include "core/account/answer.hpp"

#include <gtest/gtest.h>

#include "tests/support/record_table_checks.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

TEST(AnswerRead, ReadsMembersAndTreatsNullAsAbsent) {
    const auto answer = read_answer(
        " \r\n{\"token\": \"t\", \"username\": \"Arthas\", \"ticket\": null, \"security\": 255,"
        " \"more\": [1]}\n ");
    ASSERT_THAT(answer, test::IsOk());
    EXPECT_EQ(answer->token, "t");
    EXPECT_EQ(answer->username, "Arthas");
    EXPECT_EQ(answer->ticket, std::nullopt);
    EXPECT_EQ(answer->security, 255);
    EXPECT_EQ(answer->error, std::nullopt);
    EXPECT_EQ(dump_compact(write_record(*answer)),
              R"({"token":"t","username":"Arthas","ticket":null,"security":255,"error":null})");
}

TEST(AnswerRead, RefusesWhatIsNotOneAnswer) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"HTML page", "<html><body>502 Bad Gateway</body></html>"},
        {"empty body", ""},
        {"array", "[]"},
        {"text after the object", R"({"token": "t"} x)"},
        {"security 300", R"({"security": 300})"},
        {"security -1", R"({"security": -1})"},
        {"security 1.5", R"({"security": 1.5})"},
        {"security as text", R"({"security": "2"})"},
        {"error as number", R"({"error": 4})"},
        {"member given twice", R"({"token": "a", "token": "b"})"},
        {"name with a line break", R"({"username": "Arthas\r\nSET realmList \"x\""})"},
        {"name with a quote", R"({"username": "Arthas\""})"},
        {"name with NUL", R"({"username": "Arthas\u0000"})"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(read_answer(body));
    }
}

TEST(AnswerTable, ReadsAndWritesEveryMember) {
    const Answer sample{
        .token = "t", .username = "Arthas", .ticket = "k", .security = 2, .error = "tooMany"};
    test::expect_table_reads_and_writes(k_answer_fields, sample);

    const auto wrong = read_answer(dump_compact(test::all_members_wrong(k_answer_fields)));
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error().chain_text(), "member `token`: expected a text, found an array");
}

TEST(AnswerError, MapsTheSitesWordsToCodes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"invalidCredentials", "invalidCredentials|"},
        {"totpRequired", "totpRequired|"},
        {"totpInvalid", "totpInvalid|"},
        {"tooManyAttempts", "tooManyAttempts|"},
        {"tooManyAttemptsIp", "tooManyAttemptsIp|"},
        {"signedOut", "signedOut|"},
        {"tooMany", "tooMany|"},
        {"", "other|"},
        {"bananas", "other|bananas"},
        {"SignedOut", "other|SignedOut"},
    };
    for (const auto& [word, text] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(answer_error(word).full_text(), text);
    }
}

}  // namespace
}  // namespace morvathen
