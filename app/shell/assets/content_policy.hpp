#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvathen {

// The page's content security policy: everything from its own origin; pictures also from the
// site (its base address, "https://host[:port]") and from the given image hosts over HTTPS.
std::string content_security_policy(std::string_view site_base,
                                    const std::vector<std::string>& image_hosts);

// The image hosts the build names (MORVATHEN_IMAGE_HOSTS).
std::vector<std::string> build_image_hosts();

}  // namespace morvathen
