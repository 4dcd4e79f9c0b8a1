#pragma once

#include <optional>
#include <string>

#include "core/basics/error.hpp"

namespace morvathen {

class App;

struct SignInForm {
    std::string username;
    std::string password;
    std::optional<std::string> code;  // the authenticator code, when the site asked for one
};

// Signs in at the site and keeps the token it answers in the credential store; the
// preferences then name the account. A failure stores nothing.
Result<> sign_in(App& app, const SignInForm& form);

// Tells the site the token is done with (its answer, even none, does not matter), deletes the
// credential and ends the signed-in state. Succeeds without a connection.
Result<> sign_out(App& app);

}  // namespace morvathen
