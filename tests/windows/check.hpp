#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

// A small test runner for the Windows layer's program, which runs under Wine: Debian has no
// Windows build of GoogleTest. Tests register themselves; CHECK records a failure and goes on.
namespace morvathen::windows_tests {

void add_test(const char* name, void (*body)());
void record_failure(const char* file, int line, const std::string& what);

// Names the case of a table that the checks below it belong to, as SCOPED_TRACE does.
class CaseScope {
public:
    explicit CaseScope(std::string name);
    ~CaseScope();
    CaseScope(const CaseScope&) = delete;
    CaseScope& operator=(const CaseScope&) = delete;
};

struct Registration {
    Registration(const char* name, void (*body)()) { add_test(name, body); }
};

template <typename T>
std::string shown(const T& value) {
    std::ostringstream out;
    if constexpr (requires { out << value; }) {
        out << value;
    } else {
        out << "(value)";
    }
    return out.str();
}

}  // namespace morvathen::windows_tests

#define WINDOWS_TEST_CONCAT_INNER(a, b) a##b
#define WINDOWS_TEST_CONCAT(a, b) WINDOWS_TEST_CONCAT_INNER(a, b)

#define WINDOWS_TEST(name)                                                                         \
    static void name();                                                                            \
    static const ::morvathen::windows_tests::Registration WINDOWS_TEST_CONCAT(registration_,       \
                                                                              name)(#name, &name); \
    static void name()

#define CHECK(condition)                                                                \
    do {                                                                                \
        if (!(condition)) {                                                             \
            ::morvathen::windows_tests::record_failure(__FILE__, __LINE__, #condition); \
        }                                                                               \
    } while (false)

// Compares two values and shows both when they differ.
#define CHECK_EQ(actual, expected)                                                  \
    do {                                                                            \
        const auto& check_actual = (actual);                                        \
        const auto& check_expected = (expected);                                    \
        if (!(check_actual == check_expected)) {                                    \
            ::morvathen::windows_tests::record_failure(                             \
                __FILE__, __LINE__,                                                 \
                std::string(#actual " == " #expected ": ") +                        \
                    ::morvathen::windows_tests::shown(check_actual) + " against " + \
                    ::morvathen::windows_tests::shown(check_expected));             \
        }                                                                           \
    } while (false)
