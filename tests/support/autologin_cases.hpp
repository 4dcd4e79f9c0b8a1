#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morvathen::test {

// Who gets the automatic-login variable: a name of 1 to 32 ASCII letters and digits, with the
// mod's library at 0.7.1.0 or later in the game folder.
struct AutologinCase {
    const char* name;
    std::string signed_in_as;
    std::optional<std::string> mod;  // none: no mod installed
    bool variable;
};

inline std::vector<AutologinCase> autologin_cases() {
    const std::string longest(32, 'a');
    return {
        {"plain name, mod 0.7.1", "Arthas2", "0.7.1", true},
        {"32 characters", longest, "0.7.1.0", true},
        {"newer mod", "Arthas", "0.8.0", true},
        {"a space", "Arthas Menethil", "0.7.1", false},
        {"a hyphen", "Arthas-Menethil", "0.7.1", false},
        {"outside ASCII", "\xC3\x84rthas", "0.7.1", false},
        {"33 characters", longest + "a", "0.7.1", false},
        {"no mod", "Arthas", std::nullopt, false},
        {"mod 0.7.0.9", "Arthas", "0.7.0.9", false},
    };
}

}  // namespace morvathen::test
