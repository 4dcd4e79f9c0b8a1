#pragma once

#include <gmock/gmock.h>

#include <expected>
#include <ostream>
#include <string>
#include <utility>

#include "core/basics/error.hpp"

namespace morvathen {

// A failed result prints as the log shows it, a good one as "ok".
template <typename T>
void PrintTo(const Result<T>& result, std::ostream* out) {
    *out << (result ? std::string("ok") : "error: " + result.error().chain_text());
}

namespace test {

namespace detail {

// "code|detail" as the page receives it: an Error by its full conversion, a command's answer
// as it is.
inline std::string page_text(const Error& error) {
    return error.full_text();
}
inline std::string page_text(const std::string& text) {
    return text;
}

class IsOkMatcher {
public:
    template <typename T, typename E>
    bool MatchAndExplain(const std::expected<T, E>& result,
                         ::testing::MatchResultListener* listener) const {
        if (!result) {
            *listener << "failed with " << page_text(result.error());
            if constexpr (std::is_same_v<E, Error>) {
                *listener << " (" << result.error().chain_text() << ")";
            }
        }
        return result.has_value();
    }
    void DescribeTo(std::ostream* out) const { *out << "is ok"; }
    void DescribeNegationTo(std::ostream* out) const { *out << "failed"; }
};

class HasCodeMatcher {
public:
    HasCodeMatcher(std::string code, ::testing::Matcher<const std::string&> detail)
        : m_code(std::move(code)), m_detail(std::move(detail)) {}

    template <typename T, typename E>
    bool MatchAndExplain(const std::expected<T, E>& result,
                         ::testing::MatchResultListener* listener) const {
        if (result) {
            *listener << "succeeded";
            return false;
        }
        const std::string text = page_text(result.error());
        *listener << "failed with " << text;
        const auto bar = text.find('|');
        if (bar == std::string::npos || text.substr(0, bar) != m_code) {
            return false;
        }
        return m_detail.MatchAndExplain(text.substr(bar + 1), listener);
    }
    void DescribeTo(std::ostream* out) const {
        *out << "fails with code " << m_code << " and a detail that ";
        m_detail.DescribeTo(out);
    }
    void DescribeNegationTo(std::ostream* out) const {
        *out << "does not fail with code " << m_code << " and a detail that ";
        m_detail.DescribeTo(out);
    }

private:
    std::string m_code;
    ::testing::Matcher<const std::string&> m_detail;
};

}  // namespace detail

// A good result (`Result<T>` or a command's answer); a failure is shown with its chain.
inline auto IsOk() {
    return ::testing::MakePolymorphicMatcher(detail::IsOkMatcher());
}

// A failure whose page text has `code` ("offline", "other", ...) and a detail that matches
// (anything when left out): HasCode("cannotWrite", "patch-A.MPQ"),
// HasCode("other", ::testing::StartsWith("cannot read ")).
inline auto HasCode(std::string code, ::testing::Matcher<const std::string&> detail =
                                          ::testing::A<const std::string&>()) {
    return ::testing::MakePolymorphicMatcher(
        detail::HasCodeMatcher(std::move(code), std::move(detail)));
}

}  // namespace test
}  // namespace morvathen
