#include "core/game_folder/realm_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/platform/files.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/result_matchers.hpp"

namespace morvathen {
namespace {

using test::read_file;
using test::TempFolder;
using test::write_file;

constexpr std::string_view k_realmlist = "logon.morvathen.example";
constexpr std::string_view k_realm = "Morvathen";
constexpr auto k_old_time = std::filesystem::file_time_type(std::chrono::seconds(1'000'000));

struct ConfigCase {
    const char* name;
    std::optional<std::string> before;
    std::string after;
};

TEST(RealmFiles, RewritesConfigByteForByte) {
    const std::vector<ConfigCase> cases = {
        {"absent: one line, no realmList", std::nullopt, "SET realmName \"Morvathen\"\r\n"},
        {"empty", "", "SET realmName \"Morvathen\"\r\n"},
        {"other realm with LF endings",
         "SET gxResolution \"1920x1080\"\nSET realmName \"Other\"\nSET locale \"enUS\"\n",
         "SET gxResolution \"1920x1080\"\r\nSET realmName \"Morvathen\"\r\nSET locale "
         "\"enUS\"\r\n"},
        {"lower-case set is not a setting line", "set realmName \"Other\"\r\n",
         "set realmName \"Other\"\r\nSET realmName \"Morvathen\"\r\n"},
        {"two realmName lines in upper case, both replaced",
         "SET REALMNAME \"A\"\r\nSET x \"1\"\r\nSET RealmName B\r\n",
         "SET realmName \"Morvathen\"\r\nSET x \"1\"\r\nSET realmName \"Morvathen\"\r\n"},
        {"a realmList line present is pointed at the feed",
         "SET realmList \"old.example\"\r\nSET realmName \"Morvathen\"\r\n",
         "SET realmList \"logon.morvathen.example\"\r\nSET realmName \"Morvathen\"\r\n"},
        {"trimmed setting line, no final line end", "  SET realmName Other  \r\nSET a \"1\"",
         "SET realmName \"Morvathen\"\r\nSET a \"1\"\r\n"},
        {"a SET line without a key", "SET realmName\r\n",
         "SET realmName\r\nSET realmName \"Morvathen\"\r\n"},
        {"empty lines and bare CRs stay", "\n\nSET a \"x\r\"\n",
         "\r\n\r\nSET a \"x\r\"\r\nSET realmName \"Morvathen\"\r\n"},
        {"not UTF-8: other lines keep their bytes",
         "SET accountName \"J\xF6rg\"\nSET realmName \"Other\"\n\xFF\xFE junk\n",
         "SET accountName \"J\xF6rg\"\r\nSET realmName \"Morvathen\"\r\n\xFF\xFE junk\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder game;
        std::filesystem::create_directories(game / "Data" / "enUS");
        if (c.before) {
            write_file(game / "WTF" / "Config.wtf", *c.before);
        }
        ASSERT_TRUE(write_realm_files(game.path(), "enUS", k_realmlist, k_realm,
                                      platform::replace_file_durably));
        EXPECT_EQ(read_file(game / "WTF" / "Config.wtf"), c.after);
        EXPECT_EQ(read_file(game / "Data" / "enUS" / "realmlist.wtf"),
                  "set realmlist logon.morvathen.example\r\n");
        EXPECT_TRUE(is_realm_set(game.path(), "enUS", k_realmlist, k_realm));
    }
}

TEST(RealmFiles, UnchangedFilesKeepTheirBytesAndTime) {
    TempFolder game;
    const auto config = game / "WTF" / "Config.wtf";
    const auto realmlist = game / "Data" / "enUS" / "realmlist.wtf";
    const std::vector<std::string> configs = {
        "SET realmName \"Morvathen\"\r\n",
        "SET realmList \"logon.morvathen.example\"\r\nSET realmName \"Morvathen\"\r\n",
    };
    for (const auto& text : configs) {
        write_file(config, text);
        write_file(realmlist, "set realmlist logon.morvathen.example\r\n");
        std::filesystem::last_write_time(config, k_old_time);
        std::filesystem::last_write_time(realmlist, k_old_time);
        ASSERT_TRUE(write_realm_files(game.path(), "enUS", k_realmlist, k_realm,
                                      platform::replace_file_durably));
        EXPECT_EQ(read_file(config), text);
        EXPECT_EQ(std::filesystem::last_write_time(config), k_old_time);
        EXPECT_EQ(std::filesystem::last_write_time(realmlist), k_old_time);
    }
}

TEST(RealmFiles, ARealmlistFileIsReplacedWhole) {
    TempFolder game;
    const auto realmlist = game / "Data" / "enUS" / "realmlist.wtf";
    write_file(realmlist, "set realmlist other.example\nset patchlist x\n");
    ASSERT_TRUE(write_realm_files(game.path(), "enUS", k_realmlist, k_realm,
                                  platform::replace_file_durably));
    EXPECT_EQ(read_file(realmlist), "set realmlist logon.morvathen.example\r\n");
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

// A crash in the middle of an in-place rewrite empties the client's settings: each file is
// replaced by a new one, so a hard link kept to the old file still holds the old text.
TEST(RealmFiles, EachFileIsReplacedNotRewrittenInPlace) {
    TempFolder game;
    const auto config = game / "WTF" / "Config.wtf";
    const auto realmlist = game / "Data" / "enUS" / "realmlist.wtf";
    write_file(config, "SET realmName \"Other\"\nSET gxWindow \"1\"\n");
    write_file(realmlist, "set realmlist other.example\n");
    std::filesystem::create_hard_link(config, game / "config-before");
    std::filesystem::create_hard_link(realmlist, game / "realmlist-before");

    ASSERT_TRUE(write_realm_files(game.path(), "enUS", k_realmlist, k_realm,
                                  platform::replace_file_durably));
    EXPECT_EQ(read_file(game / "config-before"), "SET realmName \"Other\"\nSET gxWindow \"1\"\n");
    EXPECT_EQ(read_file(game / "realmlist-before"), "set realmlist other.example\n");
    EXPECT_EQ(read_file(config), "SET realmName \"Morvathen\"\r\nSET gxWindow \"1\"\r\n");
    EXPECT_EQ(read_file(realmlist), "set realmlist logon.morvathen.example\r\n");

    std::filesystem::remove(game / "config-before");
    std::filesystem::create_hard_link(config, game / "config-before");
    ASSERT_TRUE(
        write_account_name(game.path(), std::string("Jorg"), platform::replace_file_durably));
    EXPECT_EQ(read_file(game / "config-before"),
              "SET realmName \"Morvathen\"\r\nSET gxWindow \"1\"\r\n");
    EXPECT_EQ(read_file(config),
              "SET realmName \"Morvathen\"\r\nSET gxWindow \"1\"\r\nSET accountName \"Jorg\"\r\n");
    // No temporary file is left beside them.
    EXPECT_EQ(names_in(game / "WTF"), std::vector<std::string>{"Config.wtf"});
    EXPECT_EQ(names_in(game / "Data" / "enUS"), std::vector<std::string>{"realmlist.wtf"});
}

struct SetCase {
    const char* name;
    std::optional<std::string> realmlist;
    std::optional<std::string> config;
    bool set;
};

TEST(RealmFiles, IsTheRealmSet) {
    const std::string named = "SET realmName \"Morvathen\"\r\n";
    const std::vector<SetCase> cases = {
        {"exact", "set realmlist logon.morvathen.example\r\n", named, true},
        {"upper case, quoted, mixed-case address",
         "  SET REALMLIST \"LOGON.Morvathen.EXAMPLE\"  \n", named, true},
        {"one matching line among others", "set patchlist x\nset realmlist logon.morvathen.example",
         named, true},
        {"other address", "set realmlist other.example\r\n", named, false},
        {"no realmlist.wtf", std::nullopt, named, false},
        {"no Config.wtf", "set realmlist logon.morvathen.example\r\n", std::nullopt, false},
        {"realm name differs in case", "set realmlist logon.morvathen.example\r\n",
         "SET realmName \"morvathen\"\r\n", false},
        {"the first realmName line decides", "set realmlist logon.morvathen.example\r\n",
         "SET realmName \"Other\"\r\nSET realmName \"Morvathen\"\r\n", false},
        {"lower-case set in Config.wtf", "set realmlist logon.morvathen.example\r\n",
         "set realmName \"Morvathen\"\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder game;
        if (c.realmlist) {
            write_file(game / "Data" / "enUS" / "realmlist.wtf", *c.realmlist);
        }
        if (c.config) {
            write_file(game / "WTF" / "Config.wtf", *c.config);
        }
        EXPECT_EQ(is_realm_set(game.path(), "enUS", k_realmlist, k_realm), c.set);
    }
}

TEST(RealmFiles, AccountName) {
    TempFolder game;
    const auto config = game / "WTF" / "Config.wtf";
    ASSERT_TRUE(write_account_name(game.path(), std::nullopt, platform::replace_file_durably));
    ASSERT_TRUE(
        write_account_name(game.path(), std::string("   "), platform::replace_file_durably));
    EXPECT_FALSE(std::filesystem::exists(game / "WTF"));

    ASSERT_TRUE(
        write_account_name(game.path(), std::string("  Jorg \t"), platform::replace_file_durably));
    EXPECT_EQ(read_file(config), "SET accountName \"Jorg\"\r\n");

    write_file(config, "SET accountName \"Old\"\nSET realmName \"Morvathen\"\n");
    ASSERT_TRUE(
        write_account_name(game.path(), std::string("Jorg"), platform::replace_file_durably));
    EXPECT_EQ(read_file(config), "SET accountName \"Jorg\"\r\nSET realmName \"Morvathen\"\r\n");

    std::filesystem::last_write_time(config, k_old_time);
    ASSERT_TRUE(
        write_account_name(game.path(), std::string("Jorg"), platform::replace_file_durably));
    EXPECT_EQ(std::filesystem::last_write_time(config), k_old_time);
}

TEST(RealmFiles, TextThatWouldAddLinesIsRefusedAndNothingWritten) {
    TempFolder game;
    const auto config = game / "WTF" / "Config.wtf";
    const auto realmlist = game / "Data" / "enUS" / "realmlist.wtf";
    write_file(config, "SET accountName \"Old\"\r\n");
    write_file(realmlist, "set realmlist old.example\r\n");
    const std::vector<std::string> refused = {"Jorg\r\nSET realmList \"evil\"", "Jorg\n", "Jo\"rg",
                                              std::string("Jorg\0", 5)};
    for (const auto& bad : refused) {
        SCOPED_TRACE(bad);
        const auto account = write_account_name(game.path(), bad, platform::replace_file_durably);
        ASSERT_THAT(account, test::HasCode("other"));
        EXPECT_FALSE(
            write_realm_files(game.path(), "enUS", bad, k_realm, platform::replace_file_durably));
        EXPECT_FALSE(write_realm_files(game.path(), "enUS", k_realmlist, bad,
                                       platform::replace_file_durably));
        EXPECT_EQ(read_file(config), "SET accountName \"Old\"\r\n");
        EXPECT_EQ(read_file(realmlist), "set realmlist old.example\r\n");
    }
    ASSERT_TRUE(write_realm_files(game.path(), "enUS", k_realmlist, "Coldspire [RP]",
                                  platform::replace_file_durably));
    EXPECT_EQ(read_file(config), "SET accountName \"Old\"\r\nSET realmName \"Coldspire [RP]\"\r\n");
}

TEST(RealmFiles, UnreadableConfigIsNeverReplaced) {
    TempFolder game;
    const auto config = game / "WTF" / "Config.wtf";
    write_file(config, "SET gxWindow \"1\"\r\n");
    std::filesystem::permissions(config, std::filesystem::perms::none);
    if (std::ifstream(config)) {
        GTEST_SKIP() << "permissions do not stop this user";
    }
    std::filesystem::create_directories(game / "Data" / "enUS");
    EXPECT_FALSE(is_realm_set(game.path(), "enUS", k_realmlist, k_realm));
    const auto written = write_realm_files(game.path(), "enUS", k_realmlist, k_realm,
                                           platform::replace_file_durably);
    ASSERT_THAT(written, test::HasCode("locked"));
    EXPECT_FALSE(
        write_account_name(game.path(), std::string("Jorg"), platform::replace_file_durably));
    std::filesystem::permissions(config, std::filesystem::perms::owner_all);
    EXPECT_EQ(read_file(config), "SET gxWindow \"1\"\r\n");
}

TEST(RealmFiles, AConfigThatIsNoFileFailsTheStep) {
    TempFolder game;
    std::filesystem::create_directories(game / "WTF" / "Config.wtf");
    std::filesystem::create_directories(game / "Data" / "enUS");
    write_file(game / "Data" / "enUS" / "realmlist.wtf",
               "set realmlist logon.morvathen.example\r\n");
    EXPECT_FALSE(is_realm_set(game.path(), "enUS", k_realmlist, k_realm));
    EXPECT_FALSE(write_realm_files(game.path(), "enUS", k_realmlist, k_realm,
                                   platform::replace_file_durably));
    EXPECT_FALSE(
        write_account_name(game.path(), std::string("Jorg"), platform::replace_file_durably));
}

TEST(RealmFiles, ClearCache) {
    TempFolder game;
    write_file(game / "Cache" / "WDB" / "enUS" / "creaturecache.wdb", "x");
    EXPECT_TRUE(clear_cache(game.path()));
    EXPECT_FALSE(std::filesystem::exists(game / "Cache"));
    EXPECT_TRUE(clear_cache(game.path()));
}

}  // namespace
}  // namespace morvathen
