#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/basics/json.hpp"

namespace morvathen::update {

// What the launcher remembers of its own updates between starts: the version it was replacing
// itself with when it last ran, and the last version that could not be installed.
struct UpdateAttempt {
    std::optional<std::string> installing;
    std::optional<std::string> failed;
};

Result<> read_record(const Json& json, UpdateAttempt& out);
Json write_record(const UpdateAttempt& attempt);

// The record as a start finds it: an install that did not bring `running_version` (or a later
// one) up has failed, one that did is done; either way nothing is installing any more.
UpdateAttempt settled_attempt(UpdateAttempt attempt, std::string_view running_version);

// True when `version` is the one that failed, so that it is not offered again.
bool has_failed(const UpdateAttempt& attempt, std::string_view version);

}  // namespace morvathen::update
