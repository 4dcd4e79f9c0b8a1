// Kills the headless host (SIGKILL) at random moments of a download, a preferences save, a mod
// install and an archive move, against the local HTTPS test site; then checks that nothing on
// disk is corrupted and that the next run completes. Prints the figures; exits 1 when a
// corruption was found or a next run failed.
//
//   morvathen-kill-campaign [--runs N] [--seed S] [--only SCENARIO]...
//   (N runs of each scenario, 10 by default; SCENARIO one of download, prefs, mod, move)
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/basics/sha256.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/prefs/prefs.hpp"
#include "tests/support/duskglass_package.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/https_site.hpp"
#include "tests/support/scenario_site.hpp"
#include "tests/support/temp_dir.hpp"

namespace morvathen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::HostProcess;
using test::read_file;

using test::RunFolders;

struct Figures {
    int runs = 0;
    int killed_mid_way = 0;  // the operation had not answered when the kill came
    int corruptions = 0;
    int next_runs_failed = 0;
    int unfinished_mod =
        0;  // installs the kill left marked unfinished, completed at the next start
    std::uint64_t resumed_bytes = 0;
};

class Campaign {
public:
    Campaign(int runs, unsigned seed, std::vector<std::string> only)
        : m_runs(runs), m_random(seed), m_only(std::move(only)) {}

    int run() {
        scenario("download", "download", [this](Figures& f) { download_run(f); });
        scenario("prefs", "preferences save", [this](Figures& f) { prefs_run(f); });
        scenario("mod", "mod install", [this](Figures& f) { mod_run(f); });
        scenario("move", "archive move", [this](Figures& f) { move_run(f); });
        std::cout << "total: " << m_total.runs << " kills, " << m_total.corruptions
                  << " corruptions, " << m_total.next_runs_failed << " next runs failed, "
                  << m_total.resumed_bytes << " bytes resumed\n";
        return m_total.corruptions == 0 && m_total.next_runs_failed == 0 ? 0 : 1;
    }

private:
    void scenario(const std::string& key, const std::string& name,
                  const std::function<void(Figures&)>& one_run) {
        if (!m_only.empty() && std::ranges::find(m_only, key) == m_only.end()) {
            return;
        }
        Figures figures;
        for (int i = 0; i < m_runs; ++i) {
            ++figures.runs;
            one_run(figures);
        }
        std::cout << name << ": " << figures.runs << " kills (" << figures.killed_mid_way
                  << " before the answer), " << figures.corruptions << " corruptions, "
                  << figures.next_runs_failed << " next runs failed";
        if (name == "download") {
            std::cout << ", " << figures.resumed_bytes << " bytes resumed";
        }
        if (name == "mod install") {
            std::cout << ", " << figures.unfinished_mod
                      << " left marked unfinished and completed at the next start";
        }
        std::cout << std::endl;
        m_total.runs += figures.runs;
        m_total.killed_mid_way += figures.killed_mid_way;
        m_total.corruptions += figures.corruptions;
        m_total.next_runs_failed += figures.next_runs_failed;
        m_total.resumed_bytes += figures.resumed_bytes;
    }

    void problem(Figures& figures, int Figures::*counter, const std::string& what) {
        ++(figures.*counter);
        std::cout << "  run " << figures.runs << ": " << what << std::endl;
    }

    std::chrono::milliseconds random_delay(std::chrono::milliseconds limit) {
        return std::chrono::milliseconds(
            std::uniform_int_distribution<long>(0, limit.count())(m_random));
    }

    // Waits until `path` on the site has seen more requests than `before`, or `limit` passed.
    bool wait_request(const std::string& path, std::size_t before,
                      std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (m_scenario.site().requests_to(path).size() <= before) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Sets the game folder and what the scenario needs; false (and a note) when the host fails.
    bool prepare(Figures& figures, HostProcess& host, const RunFolders& folders, Json prefs) {
        if (const auto failed = test::set_up_prefs(host, folders, std::move(prefs))) {
            problem(figures, &Figures::next_runs_failed, *failed);
            return false;
        }
        return true;
    }

    // prefs.json must read as a whole record whatever moment the kill came.
    void check_prefs(Figures& figures, const RunFolders& folders) {
        const auto file = folders.prefs_file();
        if (file.empty()) {
            return;  // never written: the next start makes it
        }
        const auto json = parse_json(read_file(file));
        Prefs prefs;
        if (!json || !read_record(*json, prefs)) {
            problem(figures, &Figures::corruptions, "prefs.json does not read: " + read_file(file));
        }
    }

    // The answer of `command` from a fresh host, with what it said when it did not answer ok.
    bool completes(Figures& figures, const RunFolders& folders, const std::string& command,
                   const Json& args) {
        HostProcess host(folders.environment(m_scenario.site()));
        const auto answer = host.call(command, args, 300s);
        if (!answer || !answer->contains("ok")) {
            const auto& site = m_scenario.site();
            const std::string archive = "/patches/patch-Z.MPQ";
            problem(figures, &Figures::next_runs_failed,
                    "the next " + command +
                        " failed: " + (answer ? dump_compact(*answer) : "no answer") +
                        "\nthe site answered " + std::to_string(site.requests_to(archive).size()) +
                        " requests to " + archive + " with " +
                        std::to_string(site.bytes_sent(archive)) + " bytes\n" + host.transcript());
            return false;
        }
        return true;
    }

    void download_run(Figures& figures) {
        RunFolders folders;
        test::make_client(folders.game);
        const auto archive = data_folder(folders.game) / "patch-Z.MPQ";
        const auto before = m_scenario.site().requests_to("/patches/patch-Z.MPQ").size();
        {
            HostProcess host(folders.environment(m_scenario.site()));
            if (!prepare(figures, host, folders, {{"duskglass", false}})) {
                return;
            }
            const int play = host.send("play", {{"launch", false}});
            wait_request("/patches/patch-Z.MPQ", before, 60s);
            // The transfer takes about 350 ms; some kills land after it, on the move.
            std::this_thread::sleep_for(random_delay(500ms));
            if (!host.wait_answer(play, 0ms)) {
                ++figures.killed_mid_way;
            }
            host.kill_now();
        }
        check_prefs(figures, folders);
        if (fs::exists(archive) &&
            sha256_file_hex(archive).value_or("") != m_scenario.archive_digest()) {
            problem(figures, &Figures::corruptions, "a half-written archive in Data");
        }
        const auto requests_before = m_scenario.site().requests_to("/patches/patch-Z.MPQ").size();
        if (!completes(figures, folders, "play", {{"launch", false}})) {
            return;
        }
        if (sha256_file_hex(archive).value_or("") != m_scenario.archive_digest()) {
            problem(figures, &Figures::next_runs_failed, "the next play left no whole archive");
        }
        const auto requests = m_scenario.site().requests_to("/patches/patch-Z.MPQ");
        for (std::size_t i = requests_before; i < requests.size(); ++i) {
            if (const auto range = requests[i].header("Range")) {
                figures.resumed_bytes += m_scenario.sizes().archive -
                                         std::stoull(range->substr(std::string("bytes=").size()));
            }
        }
    }

    void prefs_run(Figures& figures) {
        RunFolders folders;
        test::make_client(folders.game);
        std::vector<std::uint64_t> limits = {0};
        {
            HostProcess host(folders.environment(m_scenario.site()));
            if (!prepare(figures, host, folders, {{"duskglass", false}})) {
                return;
            }
            int last = 0;
            for (std::uint64_t i = 1; i <= 200; ++i) {
                limits.push_back(i * 1000);
                last = host.send("set_prefs",
                                 {{"prefs", {{"downloadLimit", i * 1000}, {"channel", "stable"}}}});
            }
            std::this_thread::sleep_for(random_delay(400ms));
            if (!host.wait_answer(last, 0ms)) {
                ++figures.killed_mid_way;
            }
            host.kill_now();
        }
        check_prefs(figures, folders);
        HostProcess host(folders.environment(m_scenario.site()));
        const auto status = host.call("status", {{"refresh", false}}, 120s);
        if (!status || !status->contains("ok")) {
            problem(
                figures, &Figures::next_runs_failed,
                "the next status failed: " + (status ? dump_compact(*status) : host.transcript()));
            return;
        }
        const auto limit = (*status)["ok"]["prefs"]["downloadLimit"].get<std::uint64_t>();
        if (std::ranges::find(limits, limit) == limits.end() ||
            (*status)["ok"]["prefs"]["gameDir"] != folders.game.string()) {
            problem(figures, &Figures::corruptions,
                    "the preferences hold values never saved: " +
                        dump_compact((*status)["ok"]["prefs"]));
        }
    }

    // Which version each mod file is: 0 old, 1 new, -1 neither (torn), 2 absent.
    std::vector<int> mod_file_versions(const RunFolders& folders) const {
        std::vector<int> versions;
        for (std::size_t i = 0; i < m_scenario.new_items().size(); ++i) {
            const auto& name = m_scenario.new_items()[i].name;
            if (name.ends_with(".ini") ||
                m_scenario.new_items()[i].bytes == m_scenario.old_items()[i].bytes) {
                continue;  // merged with the player's settings; or the same in both versions
            }
            const auto path = folders.game / name;
            if (!fs::exists(path)) {
                versions.push_back(2);
                continue;
            }
            const std::string bytes = read_file(path);
            versions.push_back(bytes == m_scenario.new_items()[i].bytes   ? 1
                               : bytes == m_scenario.old_items()[i].bytes ? 0
                                                                          : -1);
        }
        return versions;
    }

    // All the mod's files of the old version, or all of the new.
    static bool one_version(const std::vector<int>& versions) {
        return std::ranges::all_of(versions, [](int v) { return v == 0; }) ||
               std::ranges::all_of(versions, [](int v) { return v == 1; });
    }

    std::string describe(const std::vector<int>& versions) const {
        std::string text;
        for (std::size_t i = 0, j = 0; i < m_scenario.new_items().size(); ++i) {
            if (m_scenario.new_items()[i].name.ends_with(".ini") ||
                m_scenario.new_items()[i].bytes == m_scenario.old_items()[i].bytes) {
                continue;
            }
            static constexpr std::array<const char*, 4> k_names = {"torn", "old", "new", "absent"};
            text += m_scenario.new_items()[i].name + " " +
                    k_names[static_cast<std::size_t>(versions[j++] + 1)] + "; ";
        }
        return text;
    }

    void mod_run(Figures& figures) {
        RunFolders folders;
        test::make_client(folders.game);
        folders.install_old_mod(m_scenario);
        {
            HostProcess host(folders.environment(m_scenario.site()));
            if (!prepare(figures, host, folders, {{"duskglass", true}, {"startWith", "/bin/sh"}})) {
                return;
            }
            const int install = host.send("install_duskglass");
            std::this_thread::sleep_for(random_delay(1500ms));
            if (!host.wait_answer(install, 0ms)) {
                ++figures.killed_mid_way;
            }
            host.kill_now();
        }
        check_prefs(figures, folders);
        const auto versions = mod_file_versions(folders);
        if (std::ranges::find(versions, -1) != versions.end()) {
            problem(figures, &Figures::corruptions, "a mod file of neither version");
        }
        // A mix is allowed only while the install's journal marks it unfinished.
        if (fs::exists(folders.game / "Morvathen/install/journal.txt")) {
            ++figures.unfinished_mod;
        } else if (!one_version(versions)) {
            problem(figures, &Figures::corruptions,
                    "the mod is neither the old nor the new version: " + describe(versions));
        }
        {
            HostProcess host(folders.environment(m_scenario.site()));
            const auto status = host.call("status", {{"refresh", false}}, 120s);
            if (!status || !status->contains("ok")) {
                problem(figures, &Figures::next_runs_failed,
                        "the next start failed: " +
                            (status ? dump_compact(*status) : host.transcript()));
                return;
            }
        }
        if (const auto started = mod_file_versions(folders); !one_version(started)) {
            problem(figures, &Figures::corruptions,
                    "after the next start the mod is neither the old nor the new version: " +
                        describe(started));
        }
        if (!completes(figures, folders, "install_duskglass", Json::object())) {
            return;
        }
        const auto after = mod_file_versions(folders);
        if (std::ranges::any_of(after, [](int v) { return v != 1; })) {
            problem(figures, &Figures::next_runs_failed, "the next install left old files");
        }
    }

    void move_run(Figures& figures) {
        RunFolders folders;
        test::make_client(folders.game);
        const auto active = data_folder(folders.game) / "patch-K.MPQ";
        const auto kept = keeping_folder(folders.game) / "patch-K.MPQ";
        test::write_file(active, test::pattern_bytes(0, m_scenario.sizes().moved));
        const auto intact = [&](const fs::path& path) {
            return sha256_file_hex(path).value_or("") == m_scenario.moved_digest();
        };
        {
            HostProcess host(folders.environment(m_scenario.site()));
            // The realm without the archive: play sets it aside.
            if (!prepare(figures, host, folders, {{"duskglass", false}, {"realm", "bare"}})) {
                return;
            }
            const int play = host.send("play", {{"launch", false}});
            std::this_thread::sleep_for(random_delay(800ms));
            if (!host.wait_answer(play, 0ms)) {
                ++figures.killed_mid_way;
            }
            host.kill_now();
        }
        check_prefs(figures, folders);
        if (!(intact(active) || intact(kept)) || (fs::exists(active) && !intact(active)) ||
            (fs::exists(kept) && !intact(kept))) {
            problem(figures, &Figures::corruptions, "the set-aside archive is lost or torn");
        }
        if (!completes(figures, folders, "play", {{"launch", false}})) {
            return;
        }
        if (fs::exists(active) || !intact(kept)) {
            problem(figures, &Figures::next_runs_failed, "the next play did not set it aside");
        }
    }

    int m_runs;
    std::mt19937 m_random;
    std::vector<std::string> m_only;
    test::ScenarioSite m_scenario;
    Figures m_total;
};

}  // namespace
}  // namespace morvathen

int main(int argc, char** argv) {
    int runs = 10;
    unsigned seed = std::random_device{}();
    std::vector<std::string> only;
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 < argc && option == "--runs") {
            runs = std::atoi(argv[i + 1]);
        } else if (i + 1 < argc && option == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (i + 1 < argc && option == "--only") {
            only.emplace_back(argv[i + 1]);
        } else {
            std::cerr << "usage: morvathen-kill-campaign [--runs N] [--seed S] "
                         "[--only download|prefs|mod|move]...\n";
            return 2;
        }
    }
    std::cout << "kill campaign: " << runs << " runs of each scenario, seed " << seed << std::endl;
    return morvathen::Campaign(runs, seed, std::move(only)).run();
}
