#pragma once

namespace morvathen {

class App;

// Asks the site whether the stored token still holds and brings the signed-in state and the
// security level in line with its answer. Without a connection nothing changes; it never fails.
void check_token(App& app);

}  // namespace morvathen
