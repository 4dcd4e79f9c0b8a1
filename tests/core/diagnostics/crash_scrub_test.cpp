#include "core/diagnostics/crash_scrub.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

struct ScrubCase {
    const char* name;
    std::string report;
    std::string scrubbed;
};

TEST(CrashScrub, DropsNamesAndKeepsEverythingElse) {
    const std::vector<ScrubCase> cases = {
        {"user line keeps its space and CR LF", "A\r\nUser: alice\r\nB\r\n",
         "A\r\nUser: \r\nB\r\n"},
        {"computer line with tabs and LF", "Computer:\t \tDESKTOP-1\nB", "Computer:\t \t\nB"},
        {"name line at the end without line end", "x\nUser:  bob", "x\nUser:  "},
        {"name line without a value", "User:\r\nB", "User:\r\nB"},
        {"only spaces before the line end", "User:  \r\n", "User:  \r\n"},
        {"line must start with the prefix", " User: bob\nUsername: bob\n",
         " User: bob\nUsername: bob\n"},
        {"prefix is case-sensitive", "user: bob\n", "user: bob\n"},
        {"windows users folder", "C:\\Users\\alice\\Games\\WoW\\Wow.exe",
         "C:\\Users\\***\\Games\\WoW\\Wow.exe"},
        {"users folder in any case", "c:\\USERS\\alice\\x and C:\\uSeRs\\bob\\y",
         "c:\\USERS\\***\\x and C:\\uSeRs\\***\\y"},
        {"forward slashes", "/Users/alice/Library/x", "/Users/***/Library/x"},
        {"mixed slashes are not a folder", "C:\\Users/alice\\x", "C:\\Users/alice\\x"},
        {"name ends at a quote", "\"C:\\Users\\alice\" done", "\"C:\\Users\\***\" done"},
        {"name ends at the line end", "path C:\\Users\\alice\r\nnext",
         "path C:\\Users\\***\r\nnext"},
        {"name runs to the end of the text", "C:\\Users\\alice", "C:\\Users\\***"},
        {"name with spaces", "C:\\Users\\Alice Smith\\x", "C:\\Users\\***\\x"},
        {"empty name", "C:\\Users\\\\x", "C:\\Users\\\\x"},
        {"word inside a longer folder name", "C:\\AllUsers\\alice\\x", "C:\\AllUsers\\alice\\x"},
        {"wine drive letter through home", "Z:\\home\\alice\\Games\\wow\\Wow.exe",
         "Z:\\home\\***\\Games\\wow\\Wow.exe"},
        {"unix home path", "/home/alice/.wine/drive_c", "/home/***/.wine/drive_c"},
        {"home in capitals", "Z:\\HOME\\alice\\x", "Z:\\HOME\\***\\x"},
        {"both rules in one report",
         "User: alice\r\nComputer: PC\r\nPath: C:\\Users\\alice\\WoW\r\n",
         "User: \r\nComputer: \r\nPath: C:\\Users\\***\\WoW\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrub_crash_report(c.report), c.scrubbed);
    }
}

}  // namespace
}  // namespace morvathen
