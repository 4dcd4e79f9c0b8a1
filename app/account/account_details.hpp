#pragma once

#include <string_view>

#include "core/basics/error.hpp"
#include "core/basics/json.hpp"

namespace morvathen {

class App;

// The site's account details for the page, passed through as they came, or null when nobody
// is signed in. A token the site no longer takes ends the signed-in state and answers null.
Result<Json> account_details(App& app, std::string_view locale);

// The locale the site is asked for: two lower-case ASCII letters, anything else "en".
std::string_view details_locale(std::string_view requested);

}  // namespace morvathen
