#include "app/site/refresh.hpp"

#include "app/app.hpp"

namespace morvathen {

void refresh(App&) {
    // The site client arrives with the feed fetch; until then there is nothing to fetch with.
}

}  // namespace morvathen
