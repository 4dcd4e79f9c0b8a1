#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen {

class App;

// The sign-in token in the platform's credential store. A launcher built without a store reads
// nothing and refuses to store, like a system without one.
std::optional<std::string> read_token(App& app);
// Replaces the stored token; a refusal fails with "other" and "credential manager".
Result<> store_token(App& app, std::string_view token);
// Failures are ignored.
void delete_token(App& app);

// Ends the signed-in state in the preferences (`accountName` stays) and saves them.
Result<> save_signed_out(App& app);

}  // namespace morvathen
