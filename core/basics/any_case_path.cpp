#include "core/basics/any_case_path.hpp"

#include <optional>
#include <string>

namespace morvathen {

namespace fs = std::filesystem;

namespace {

using Native = fs::path::string_type;

bool exists_as_spelled(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Compared in the system's own form, so that no listed name is ever converted.
bool same_ignoring_ascii_case(const Native& a, const Native& b) {
    const auto fold = [](Native::value_type c) {
        return c >= 'A' && c <= 'Z' ? static_cast<Native::value_type>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The existing spelling of `name` in `folder`, or nothing.
std::optional<fs::path> existing_spelling(const fs::path& folder, const fs::path& name,
                                          std::size_t examined) {
    if (exists_as_spelled(folder / name)) {
        return name;
    }
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    std::optional<fs::path> found;
    for (std::size_t seen = 0; !error && entries != fs::directory_iterator() && seen < examined;
         entries.increment(error), ++seen) {
        fs::path listed = entries->path().filename();
        if (same_ignoring_ascii_case(listed.native(), name.native()) &&
            (!found || listed.native() < found->native())) {
            found = std::move(listed);
        }
    }
    return found;
}

}  // namespace

fs::path entry_any_case(const fs::path& folder, std::string_view name, std::size_t examined) {
    const fs::path given{std::string(name)};
    return folder / existing_spelling(folder, given, examined).value_or(given);
}

fs::path path_any_case(const fs::path& folder, std::string_view relative) {
    fs::path resolved = folder;
    bool missing = false;
    while (!relative.empty()) {
        const auto slash = relative.find('/');
        const std::string_view component = relative.substr(0, slash);
        if (!component.empty()) {
            const fs::path given{std::string(component)};
            const auto spelling =
                missing
                    ? std::nullopt
                    : existing_spelling(resolved, given, std::numeric_limits<std::size_t>::max());
            missing = !spelling;
            resolved /= spelling.value_or(given);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        relative.remove_prefix(slash + 1);
    }
    return resolved;
}

}  // namespace morvathen
