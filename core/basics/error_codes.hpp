#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace morvathen {

// Every code a failure may carry to the page ("code|detail"). The page has a text for each but
// "paused" and "other"; anything else would reach it as an unknown word.
inline constexpr std::array<std::string_view, 32> k_error_codes = {
    "busy",         "paused",          "offline",         "noGame",
    "notGame",      "gameRunning",     "notPublished",    "cannotWrite",
    "locked",       "cannotStart",     "noRunner",        "setupFailed",
    "notInstalled", "noBackup",        "damaged",         "badPackage",
    "tooMany",      "messageTooShort", "reportFailed",    "invalidCredentials",
    "totpRequired", "totpInvalid",     "tooManyAttempts", "tooManyAttemptsIp",
    "signedOut",    "noWine32",        "no32Bit",         "runnerFailed",
    "gameDied",     "downloadCut",     "folderReadOnly",  "other",
};

// One of the codes above. A code written in the source is checked while compiling.
class ErrorCode {
public:
    consteval ErrorCode(const char* name) : m_name(name) {  // NOLINT: implicit on purpose
        if (std::ranges::find(k_error_codes, m_name) == k_error_codes.end()) {
            throw "not one of the error codes in k_error_codes";
        }
    }

    // The code named by a word that arrives at run time (a site's answer), or nothing.
    static constexpr std::optional<ErrorCode> find(std::string_view word) {
        const auto found = std::ranges::find(k_error_codes, word);
        if (found == k_error_codes.end()) {
            return std::nullopt;
        }
        return ErrorCode(*found, Known{});
    }

    constexpr std::string_view name() const { return m_name; }

private:
    struct Known {};
    constexpr ErrorCode(std::string_view name, Known) : m_name(name) {}

    std::string_view m_name;
};

}  // namespace morvathen
