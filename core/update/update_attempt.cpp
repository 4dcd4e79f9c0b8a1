#include "core/update/update_attempt.hpp"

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

}  // namespace

Result<> read_record(const Json& json, UpdateAttempt& out) {
    return RecordReader(json)
        .optional("installing", out.installing)
        .optional("failed", out.failed)
        .finish();
}

Json write_record(const UpdateAttempt& attempt) {
    return Json{{"installing", write_value(attempt.installing)},
                {"failed", write_value(attempt.failed)}};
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
