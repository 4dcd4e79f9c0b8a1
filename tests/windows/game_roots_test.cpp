#include <windows.h>

#include <algorithm>
#include <vector>

#include "app/platform/game_command.hpp"
#include "app/platform/game_roots.hpp"
#include "app/platform/windows/known_folders.hpp"
#include "app/platform/windows/scan_roots.hpp"
#include "core/game_folder/game_search.hpp"
#include "tests/windows/check.hpp"
#include "tests/windows/support.hpp"

namespace {

using namespace morvathen;
namespace fs = std::filesystem;
using Folders = std::vector<std::optional<fs::path>>;

WINDOWS_TEST(ScanRootsTakeResolvedUserFoldersThenReadableDrivesFromC) {
    struct Case {
        const char* name;
        Folders user_folders;
        std::wstring readable_letters;
        std::vector<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"everything resolves",
         {fs::path(L"C:\\Users\\p\\Desktop"), fs::path(L"C:\\Users\\p\\Downloads"),
          fs::path(L"C:\\Users\\p\\Documents"), fs::path(L"C:\\Users\\p")},
         L"CD",
         {L"C:\\Users\\p\\Desktop", L"C:\\Users\\p\\Downloads", L"C:\\Users\\p\\Documents",
          L"C:\\Users\\p", L"C:\\", L"D:\\"}},
        {"an unresolved user folder is left out",
         {fs::path(L"C:\\Users\\p\\Desktop"), std::nullopt, std::nullopt,
          fs::path(L"C:\\Users\\p")},
         L"C",
         {L"C:\\Users\\p\\Desktop", L"C:\\Users\\p", L"C:\\"}},
        {"floppy letters are never asked, the rest in letter order",
         {},
         L"ABZEC",
         {L"C:\\", L"E:\\", L"Z:\\"}},
        {"no readable drive", {}, L"", {}},
    };
    for (const auto& c : cases) {
        const windows_tests::CaseScope scope(c.name);
        std::vector<fs::path> asked;
        const auto roots = platform::windows_scan_roots({
            .user_folders = [&] { return c.user_folders; },
            .readable =
                [&](const fs::path& root) {
                    asked.push_back(root);
                    return c.readable_letters.find(root.wstring()[0]) != std::wstring::npos;
                },
        });
        CHECK_EQ(roots.size(), c.expected.size());
        CHECK(roots == c.expected);
        CHECK_EQ(asked.size(), std::size_t{24});  // C to Z
    }
}

WINDOWS_TEST(SystemScanRootsHoldDriveCAndOnlyExistingFolders) {
    const auto roots = platform::game_scan_roots();
    CHECK(std::ranges::any_of(
        roots, [](const fs::path& root) { return windows_tests::same_path(root, L"C:\\"); }));
    for (const auto& root : roots) {
        const windows_tests::CaseScope scope(root.string());
        std::error_code error;
        CHECK(fs::is_directory(root, error));
    }
    // A letter that no drive has is not listed; Wine and Windows leave Y: free unless mapped.
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        if ((drives & (1u << (letter - L'A'))) == 0) {
            const windows_tests::CaseScope scope(std::string(1, static_cast<char>(letter)));
            CHECK(std::ranges::none_of(roots, [&](const fs::path& root) {
                return root.wstring().starts_with(std::wstring{letter, L':'});
            }));
        }
    }
}

WINDOWS_TEST(UserFoldersOfTheSystemComeFirst) {
    const auto sources = platform::system_scan_sources();
    const auto folders = sources.user_folders();
    CHECK_EQ(folders.size(), std::size_t{4});
    // The profile is always known; it is USERPROFILE.
    if (folders.size() == 4) {
        CHECK(folders[3].has_value());
        wchar_t profile[MAX_PATH * 4] = {};
        const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH * 4);
        if (folders[3]) {
            CHECK(windows_tests::same_path(*folders[3], std::wstring(profile, length)));
        }
    }
}

WINDOWS_TEST(GameCommandStartsWowExeInItsFolderOrHasNoRunner) {
    const windows_tests::TempFolder game;
    const auto missing = platform::game_command(game.path(), std::string("C:\\some\\wine.exe"));
    CHECK(!missing.has_value());
    if (!missing) {
        CHECK_EQ(missing.error().full_text(), std::string("noRunner|"));
    }
    windows_tests::write_file(game.path() / "Wow.exe", "MZ");
    const auto command = platform::game_command(game.path(), std::nullopt);
    CHECK(command.has_value());
    if (command) {
        CHECK(command->program == game.path() / "Wow.exe");
        CHECK(command->arguments.empty());
        CHECK(command->environment.empty());
        CHECK(command->working_folder == game.path());
    }
}

// The core's search finds a client on the Desktop whose folder name is not ASCII, beside folders
// of other names, and reports its path as UTF-8. (Searching every root would also walk Z:, all of
// the Unix file system under Wine.)
WINDOWS_TEST(GameSearchFindsAClientOnTheDesktop) {
    const auto desktop = platform::windows::known_folder(FOLDERID_Desktop, "Desktop");
    CHECK(desktop.has_value());
    if (!desktop) {
        return;
    }
    const fs::path game = *desktop / L"Jeu W\u00f6rld \u6f22";
    fs::create_directories(game / "Data" / "frFR");
    fs::create_directories(game / "Data" / L"Donn\u00e9es");
    windows_tests::write_file(game / "Wow.exe", "MZ");
    windows_tests::write_file(game / "Data" / "lichking.MPQ", "MPQ");
    windows_tests::write_file(game / "Data" / "frFR" / "locale-frFR.MPQ", "MPQ");

    const auto found = find_game_folders({*desktop}, {});
    const std::string expected = "Jeu W\xc3\xb6rld \xe6\xbc\xa2";
    const auto ours = std::ranges::find_if(
        found, [&](const GameCheck& check) { return check.path.ends_with(expected); });
    CHECK(ours != found.end());
    if (ours != found.end()) {
        CHECK(ours->ok);
        CHECK(ours->locale == std::optional<std::string>("frFR"));
    } else {
        for (const auto& check : found) {
            std::printf("  found %s\n", check.path.c_str());
        }
    }
    std::error_code ignored;
    fs::remove_all(game, ignored);
}

}  // namespace
