#include "core/update/update_attempt.hpp"

#include "core/basics/record_fields.hpp"
#include "core/update/release_version.hpp"

namespace morvathen::update {

namespace {

// Equal as versions ("0.2" is "0.2.0"); texts that are no versions only as texts.
bool same_version(std::string_view a, std::string_view b) {
    const auto left = parse_release_version(a);
    const auto right = parse_release_version(b);
    if (!left || !right) {
        return a == b;
    }
    return !is_newer(*left, *right) && !is_newer(*right, *left);
}

bool reached(std::string_view running, std::string_view wanted) {
    const auto have = parse_release_version(running);
    const auto want = parse_release_version(wanted);
    return have && want && !is_newer(*want, *have);
}

constexpr RecordFields k_attempt_fields{
    optional_field("installing", &UpdateAttempt::installing),
    optional_field("failed", &UpdateAttempt::failed),
};
static_assert(k_attempt_fields.size() == k_member_count<UpdateAttempt>);

}  // namespace

Result<> read_record(const Json& json, UpdateAttempt& out) {
    return k_attempt_fields.read(json, out);
}

Json write_record(const UpdateAttempt& attempt) {
    return k_attempt_fields.write(attempt);
}

UpdateAttempt settled_attempt(UpdateAttempt attempt, std::string_view running_version) {
    if (attempt.installing) {
        if (!reached(running_version, *attempt.installing)) {
            attempt.failed = std::move(attempt.installing);
        }
        attempt.installing.reset();
    }
    return attempt;
}

bool has_failed(const UpdateAttempt& attempt, std::string_view version) {
    return attempt.failed && same_version(*attempt.failed, version);
}

}  // namespace morvathen::update
