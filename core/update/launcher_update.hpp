#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace morvathen::update {

// A newer launcher release for this system, as the site describes it.
struct LauncherUpdate {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::string url;
    std::string signature;              // Base64 of the minisign signature file
    std::optional<std::uint64_t> size;  // the package's length, when the site gives it
};

}  // namespace morvathen::update
