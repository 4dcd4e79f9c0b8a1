#include "core/account/answer.hpp"

#include <array>
#include <ranges>

#include "core/game_folder/config_wtf.hpp"

namespace morvathen {

namespace {

constexpr std::array<std::string_view, 7> k_known_words = {
    "invalidCredentials", "totpRequired", "totpInvalid", "tooManyAttempts",
    "tooManyAttemptsIp",  "signedOut",    "tooMany",
};

}  // namespace

Result<> read_record(const Json& json, Answer& answer) {
    TRY_VOID(k_answer_fields.read(json, answer));
    // The name is written into the client's Config.wtf.
    if (answer.username && !is_config_value(*answer.username)) {
        return fail_message("member `username`: line breaks and quotes are not allowed");
    }
    return {};
}

Json write_record(const Answer& answer) {
    return k_answer_fields.write(answer);
}

Result<Answer> read_answer(std::string_view body) {
    return read_record_text<Answer>(body);
}

Error answer_error(std::string_view word) {
    if (std::ranges::find(k_known_words, word) != k_known_words.end()) {
        if (const auto code = ErrorCode::find(word)) {
            return Error::coded(*code);
        }
    }
    return Error::coded("other", std::string(word));
}

}  // namespace morvathen
