#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/basics/error_codes.hpp"

namespace morvathen {

// A failure the page must recognise: a fixed code word and a variable detail.
struct Coded {
    std::string code;
    std::string detail;
};

// One link of an error chain: a context message, a coded record or an operating-system error.
struct ErrorLink {
    enum class Kind { message, coded, system };
    Kind kind = Kind::message;
    std::string message;   // for coded links the code alone, as a chain or a log line shows it
    std::string detail;    // coded links only
    std::error_code code;  // system links only
    bool direct = false;   // coded links only: raised by a command itself
};

// An error chain, outermost link first.
class Error {
public:
    static Error message(std::string text);
    static Error coded(ErrorCode code, std::string detail = {});
    // A coded condition that a command detects itself: both conversions answer it as
    // "code|detail".
    static Error direct(ErrorCode code, std::string detail = {});
    static Error system(std::error_code code, std::string text = {});

    // Wraps the chain in one more context message.
    Error context(std::string text) &&;
    // Wraps the chain in a coded record, so that the page sees the code and the log the cause.
    Error coded_context(ErrorCode code, std::string detail = {}) &&;

    const std::vector<ErrorLink>& chain() const { return m_chain; }
    const ErrorLink& outermost() const { return m_chain.front(); }
    // The first coded record from the outside in, or null.
    const ErrorLink* first_coded() const;
    bool is_locked() const;

    // The outermost link's message alone.
    std::string outermost_text() const;
    // Every message of the chain joined by ": ", as a log line shows it.
    std::string chain_text() const;
    // "code|detail" for the page: the first coded record, "locked|", or "other|" with the chain.
    std::string full_text() const;
    // "other|" with the outermost message alone; a command's own coded condition as it is.
    std::string short_text() const;

private:
    std::vector<ErrorLink> m_chain;
};

template <typename T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(Error error) {
    return std::unexpected(std::move(error));
}
inline std::unexpected<Error> fail_message(std::string text) {
    return std::unexpected(Error::message(std::move(text)));
}
inline std::unexpected<Error> fail_coded(ErrorCode code, std::string detail = {}) {
    return std::unexpected(Error::coded(code, std::move(detail)));
}
inline std::unexpected<Error> fail_direct(ErrorCode code, std::string detail = {}) {
    return std::unexpected(Error::direct(code, std::move(detail)));
}
inline std::unexpected<Error> fail_system(std::error_code code, std::string text = {}) {
    return std::unexpected(Error::system(code, std::move(text)));
}

// Adds a context message to a failed result and passes a good one through.
template <typename T>
Result<T> with_context(Result<T>&& result, std::string_view text) {
    if (!result) {
        return std::unexpected(std::move(result.error()).context(std::string(text)));
    }
    return std::move(result);
}

// The coded record a TRY wraps a failure in: `TRY_VOID(move(...), coded("cannotWrite", name))`.
struct CodedContext {
    ErrorCode code;
    std::string detail;
};
inline CodedContext coded(ErrorCode code, std::string detail = {}) {
    return {code, std::move(detail)};
}

namespace detail {
// What TRY returns: the failure as it came, or wrapped in the context the caller named.
inline Error with_added(Error&& error) {
    return std::move(error);
}
inline Error with_added(Error&& error, std::string text) {
    return std::move(error).context(std::move(text));
}
inline Error with_added(Error&& error, CodedContext context) {
    return std::move(error).coded_context(context.code, std::move(context.detail));
}
}  // namespace detail

// The error category that a platform layer uses for a file held open by another process
// (Windows' sharing violation); it converts to "locked" like a permission refusal.
const std::error_category& file_in_use_category();
inline std::error_code file_in_use_error() {
    return {32, file_in_use_category()};
}

}  // namespace morvathen

#define MORVATHEN_CONCAT_INNER(a, b) a##b
#define MORVATHEN_CONCAT(a, b) MORVATHEN_CONCAT_INNER(a, b)

// TRY(auto value, expression[, context]): declares value from a good result or returns the
// error, wrapped in the context when one is given (a message or `coded(code, detail)`). The
// context is only built on failure.
#define TRY(declaration, expression, ...)                                                  \
    auto MORVATHEN_CONCAT(try_result_, __LINE__) = (expression);                           \
    if (!MORVATHEN_CONCAT(try_result_, __LINE__)) {                                        \
        return std::unexpected(::morvathen::detail::with_added(std::move(                  \
            MORVATHEN_CONCAT(try_result_, __LINE__).error()) __VA_OPT__(, ) __VA_ARGS__)); \
    }                                                                                      \
    declaration = std::move(*MORVATHEN_CONCAT(try_result_, __LINE__))

// TRY_VOID(expression[, context]): returns the error of a failed Result<void>, as TRY does.
#define TRY_VOID(expression, ...)                                           \
    do {                                                                    \
        auto try_result = (expression);                                     \
        if (!try_result) {                                                  \
            return std::unexpected(::morvathen::detail::with_added(         \
                std::move(try_result.error()) __VA_OPT__(, ) __VA_ARGS__)); \
        }                                                                   \
    } while (false)
