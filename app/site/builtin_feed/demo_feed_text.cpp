// The built-in feed of demo and test builds: their sites are the project's own.
#include "app/site/builtin_feed.hpp"

namespace morvathen {

std::string builtin_feed_text(std::string_view site) {
    return default_launcher_feed_text(site);
}

}  // namespace morvathen
