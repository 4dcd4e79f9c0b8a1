#pragma once

#include <string>

namespace morvathen::update {

// A newer launcher release for this system, as the site describes it.
struct LauncherUpdate {
    std::string version;
    std::string notes;
    std::string pub_date;
    std::string url;
    std::string signature;  // Base64 of the minisign signature file
};

}  // namespace morvathen::update
