#include "core/diagnostics/crash_origin.hpp"

#include <gtest/gtest.h>

namespace morvathen {
namespace {

struct OriginCase {
    const char* name;
    std::string report;
    bool ours;
};

TEST(CrashOrigin, RealmListOrRealmNameDecides) {
    const std::vector<std::string> realms = {"Morvathen", "Ashfall PvP"};
    const std::vector<OriginCase> cases = {
        {"realm list names the host", "x\r\nSET realmList \"logon.morvathen.example\"\r\n", true},
        {"realm list ignoring case", "set REALMLIST Logon.MORVATHEN.example\n", true},
        {"realm list indented", "   SET realmList morvathen.example  \n", true},
        {"realm list of another server", "SET realmList logon.other.example\n", false},
        {"host only in the command", "SET realmListX morvathen.example\n", false},
        {"realm line names a feed realm", "Realm: Morvathen [127.0.0.1:8085]\n", true},
        {"realm line ignoring case, trimmed", "Realm:   ashfall pvp   [1.2.3.4]\n", true},
        {"realm line without address", "Realm: Ashfall PvP\r\n", true},
        {"realm line of another realm", "Realm: Icecrown [1.2.3.4]\n", false},
        {"empty realm line", "Realm:  [1.2.3.4]\n", false},
        {"realm prefix is case-sensitive", "realm: Morvathen\n", false},
        {"other server entirely", "SET realmList logon.other.example\nRealm: Icecrown [1.2.3.4]\n",
         false},
        {"another server's list but our realm", "SET realmList other.example\nRealm: Morvathen\n",
         true},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crash_is_ours(c.report, "morvathen.example", realms), c.ours);
    }
}

}  // namespace
}  // namespace morvathen
