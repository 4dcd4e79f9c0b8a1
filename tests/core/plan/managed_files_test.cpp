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
        // What follows a NUL is dropped where the file is written: this would be tool.dll.
        {"NUL inside", std::string("tool.dll\0.txt", 13), url, false},
        {"control character", "Interface/a\x1b.txt", url, false},
        {"trailing dot", "Interface/tool.dll.", url, false},
        {"trailing space", "tool.exe ", url, false},
        {"device", "Interface/CON.txt", url, false},
        {"device folder", "aux/readme.txt", url, false},
        {"superscript port", "COM\xC2\xB9.txt", url, false},
        {"stream", "readme.txt:tool.exe", url, false},
        {"short name", "PROGRA~1/x.txt", url, false},
        {"dot component", "./Interface/readme.txt", url, true},
        {"the work folder", "Morvathen/hold.txt", url, false},
        {"the work folder behind a dot", "./morvathen/backup/Duskglass-1.0.0/added.txt", url,
         false},
        {"a name beginning like the work folder", "Morvathen-Guide.txt", url, true},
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
