#include "app/site/builtin_feed.hpp"

namespace morvathen {

Result<LauncherFeed> builtin_feed(std::string_view site) {
    return with_context(read_record_text<LauncherFeed>(builtin_feed_text(site)), "launcher.json");
}

}  // namespace morvathen
