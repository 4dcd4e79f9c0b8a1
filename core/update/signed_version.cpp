#include "core/update/signed_version.hpp"

namespace morvathen::update {

namespace {

constexpr std::string_view k_field = "version:";
constexpr std::string_view k_separators = " \t";

}  // namespace

std::optional<std::string> signed_version(std::string_view trusted_comment) {
    std::optional<std::string> found;
    while (!trusted_comment.empty()) {
        const auto end = trusted_comment.find_first_of(k_separators);
        const std::string_view field = trusted_comment.substr(0, end);
        if (field.starts_with(k_field)) {
            // Two versions in one comment vouch for neither.
            if (found || field.size() == k_field.size()) {
                return std::nullopt;
            }
            found = std::string(field.substr(k_field.size()));
        }
        if (end == std::string_view::npos) {
            break;
        }
        trusted_comment.remove_prefix(end + 1);
    }
    return found;
}

}  // namespace morvathen::update
