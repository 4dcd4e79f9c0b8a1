#include "core/plan/managed_files.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

struct AllowedCase {
    const char* name;
    std::string path;
    std::string url;
    bool allowed;
};

TEST(ManagedFiles, OnlySafePathsFromTheSite) {
    const std::string site = "https://morvathen.example";
    const std::string url = site + "/files/a";
    const std::vector<AllowedCase> cases = {
        {"plain", "Interface/AddOns/Guide/Guide.toc", url, true},
        {"backslashes", "Interface\\AddOns\\Guide.lua", url, true},
        {"dots inside names", "a..b/c..txt", url, true},
        {"no extension", "Data/README", url, true},
        {"empty", "", url, false},
        {"climbs out", "Data/../../x.txt", url, false},
        {"climbs out with backslashes", "Data\\..\\..\\x.txt", url, false},
        {"leading slash", "/etc/x.txt", url, false},
        {"leading backslash", "\\x.txt", url, false},
        {"drive colon", "C:x.txt", url, false},
        {"upper-case DLL", "version.DLL", url, false},
        {"exe", "Duskglass/tool.exe", url, false},
        {"script", "run.PS1", url, false},
        {"jar", "x/y.jar", url, false},
        {"other host", "a.txt", "https://elsewhere.example/files/a", false},
        {"host as a prefix of another", "a.txt", "https://morvathen.example.evil/a", false},
        {"plain http", "a.txt", "http://morvathen.example/a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_allowed(ManagedFile{.path = c.path, .url = c.url}, site), c.allowed);
    }
    EXPECT_TRUE(is_allowed(ManagedFile{.path = "a.txt", .url = "https://127.0.0.1:8443/a"},
                           "https://127.0.0.1:8443"));
}

}  // namespace
}  // namespace morvathen
