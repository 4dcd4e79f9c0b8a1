#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace morvathen::test {

// What a check shared by the Linux and the Windows test programs found wrong, each as a
// sentence; each program reports them in its own way.
class Findings {
public:
    void check(bool ok, std::string what) {
        if (!ok) {
            m_problems.push_back(std::move(what));
        }
    }
    template <typename A, typename B>
    void check_eq(const A& actual, const B& expected, const std::string& what) {
        if (!(actual == expected)) {
            std::ostringstream text;
            text << what << ": " << actual << " against " << expected;
            m_problems.push_back(text.str());
        }
    }
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    std::vector<std::string> m_problems;
};

}  // namespace morvathen::test
