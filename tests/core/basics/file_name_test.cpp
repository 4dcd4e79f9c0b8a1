#include "core/basics/file_name.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

using namespace std::string_literals;

TEST(PlainFileName, RefusesWhatAnySystemReadsOtherwise) {
    struct Case {
        std::string name;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"patch-Z.MPQ", true},
        {"a..b.txt", true},
        {" leading space.txt", true},
        {"Été.txt", true},
        {"~1.txt", true},
        {"tilde~x.txt", true},
        {"readme~10.text", true},  // an extension longer than a short name's
        {"CONSOLE.txt", true},
        {"COM10", true},
        {"LPT", true},
        {"xCON", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:", false},
        {"file.txt:stream", false},
        {"tool.dll\0.txt"s, false},
        {"\0"s, false},
        {"tab\there", false},
        {"line\nbreak", false},
        {"delete\x7F", false},
        {"c1\xC2\x85.txt", false},
        {"not\xFFutf8", false},
        {"what?.txt", false},
        {"star*.txt", false},
        {"quote\".txt", false},
        {"<angle>.txt", false},
        {"pipe|.txt", false},
        {"dot.", false},
        {"space ", false},
        {"dots...", false},
        {"CON", false},
        {"con", false},
        {"Nul.txt", false},
        {"aux.tar.gz", false},
        {"PRN .txt", false},
        {"CONIN$", false},
        {"conout$.log", false},
        {"COM1", false},
        {"com9.ini", false},
        {"LPT0", false},
        {"COM\xC2\xB9", false},
        {"lpt\xC2\xB3.txt", false},
        {"MORVAT~1", false},
        {"PROGR~12.TXT", false},
        {"PROGRA~12.TXT", true},  // nine characters before the dot: no short name
        {"a~1.b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(is_plain_file_name(c.name), c.plain);
    }
}

TEST(NormalRelativePath, OneFormOrNothing) {
    struct Case {
        std::string path;
        std::optional<std::string> normal;
    };
    const std::vector<Case> cases = {
        {"Interface/AddOns/Guide.toc", "Interface/AddOns/Guide.toc"},
        {"Interface\\AddOns\\Guide.toc", "Interface/AddOns/Guide.toc"},
        {"./Morvathen/hold.txt", "Morvathen/hold.txt"},
        {"a/./b//c/", "a/b/c"},
        {"a\\.\\b", "a/b"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\\\server\\share\\x", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"C:x", std::nullopt},
        {"a/b:c", std::nullopt},
        {"a/tool.dll\0.txt"s, std::nullopt},
        {"Interface/CON/x.txt", std::nullopt},
        {"Interface./x.txt", std::nullopt},
        {"x.txt ", std::nullopt},
        {"MORVAT~1/hold.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(normal_relative_path(c.path), c.normal);
    }
}

}  // namespace
}  // namespace morvathen
