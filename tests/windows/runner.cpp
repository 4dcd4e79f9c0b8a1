#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/windows/check.hpp"
#include "tests/windows/child.hpp"

namespace morvathen::windows_tests {

namespace {

struct Test {
    const char* name;
    void (*body)();
};

std::vector<Test>& tests() {
    static std::vector<Test> registered;
    return registered;
}

std::vector<std::string> g_cases;
int g_failures_of_test = 0;

}  // namespace

void add_test(const char* name, void (*body)()) {
    tests().push_back({name, body});
}

void record_failure(const char* file, int line, const std::string& what) {
    ++g_failures_of_test;
    std::string where;
    for (const auto& name : g_cases) {
        where += " [" + name + "]";
    }
    std::printf("  %s:%d: failed:%s %s\n", file, line, where.c_str(), what.c_str());
    std::fflush(stdout);
}

CaseScope::CaseScope(std::string name) {
    g_cases.push_back(std::move(name));
}

CaseScope::~CaseScope() {
    g_cases.pop_back();
}

}  // namespace morvathen::windows_tests

// With a name prefix as argument, runs the tests whose names start with it. With "--child",
// acts as the helper program that the process and single-instance tests start.
int main(int argc, char** argv) {
    using namespace morvathen::windows_tests;
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
        return run_child(argc - 2, argv + 2);
    }
    const char* prefix = argc >= 2 ? argv[1] : "";
    int passed = 0;
    int failed = 0;
    for (const auto& test : tests()) {
        if (std::strncmp(test.name, prefix, std::strlen(prefix)) != 0) {
            continue;
        }
        std::printf("%s\n", test.name);
        std::fflush(stdout);
        g_failures_of_test = 0;
        test.body();
        if (g_failures_of_test == 0) {
            ++passed;
        } else {
            ++failed;
            std::printf("FAILED %s\n", test.name);
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}
