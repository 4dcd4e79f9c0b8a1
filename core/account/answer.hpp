#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/basics/json.hpp"
#include "core/basics/record_fields.hpp"

namespace morvathen {

// The one reply shape of the site's launcher endpoints. A null member counts as absent.
struct Answer {
    std::optional<std::string> token;
    std::optional<std::string> username;
    std::optional<std::string> ticket;
    std::optional<std::uint8_t> security;
    std::optional<std::string> error;

    bool operator==(const Answer&) const = default;
};

inline constexpr RecordFields k_answer_fields{
    optional_field("token", &Answer::token),   optional_field("username", &Answer::username),
    optional_field("ticket", &Answer::ticket), optional_field("security", &Answer::security),
    optional_field("error", &Answer::error),
};
static_assert(k_answer_fields.size() == k_member_count<Answer>);

Result<> read_record(const Json& json, Answer& answer);
Json write_record(const Answer& answer);

// A body that is exactly one Answer object, white space around it allowed.
Result<Answer> read_answer(std::string_view body);

// The coded failure that the site's error word stands for: a known word is its own code, an
// empty word "other" without detail, any other word "other" with the word as detail.
Error answer_error(std::string_view word);

}  // namespace morvathen
