// Checks what a power cut at any moment of a scenario leaves, in the manner of the
// application-level crash-consistency checkers: records the scenario's file-system calls with
// `strace -f`, builds every state a file system may leave after a power cut after any call (see
// FileSystemModel for the persistence rules), puts each state on disk, runs what the next start
// runs (a fresh host's start and status) and checks that
//   - the mod is wholly the version before or the version after the scenario,
//   - MistShade.ini, Config.wtf and realmlist.wtf each hold their text before or after it,
//   - every archive in Data holds a whole archive (a missing one is downloaded again),
//   - prefs.json parses and holds the record before or after it,
//   - and the start answers.
// Prints the figures; exits 1 when a state breaks an invariant or the model lost track of the disk.
//
//   morvathen-crash-check [--suite] [--hosts] [--only SCENARIO]... [--keep-trace FOLDER]
//   (SCENARIO one of install, update, rollback, uninstall, prefs, download, move, settings;
//   all of them by default)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <future>

#include "app/commands/call_envelope.hpp"
#include "app/commands/command_table.hpp"
#include "app/commands/dispatcher.hpp"
#include "app/duskglass/mod_steps.hpp"
#include "app/platform/system_platform.hpp"
#include "app/setup.hpp"
#include "app/site/site_config.hpp"
#include "app/updater/archive_updater.hpp"
#include "core/basics/json.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/prefs/prefs.hpp"
#include "tests/crash_check/fs_model.hpp"
#include "tests/crash_check/syscall_trace.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/host_process.hpp"
#include "tests/support/scenario_site.hpp"

namespace morvathen::crash {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::HostProcess;
using test::RunFolders;

// The calls that change files, their names or what is durable, with every string in full and
// hexadecimal, descriptors annotated with their paths. Reads are left out: their data is not
// needed and would swell the trace.
const std::vector<std::string> k_tracer = {
    "strace",
    "-f",
    "-qq",
    "-y",
    "-xx",
    "-s",
    "100000000",
    "-e",
    "signal=none",
    "-e",
    "trace=open,openat,creat,write,pwrite64,writev,pwritev,pwritev2,lseek,sendfile,"
    "copy_file_range,splice,ftruncate,truncate,fsync,fdatasync,sync,syncfs,close,dup,dup2,dup3,"
    "rename,renameat,renameat2,unlink,unlinkat,rmdir,mkdir,mkdirat,link,linkat,symlink,"
    "symlinkat,chdir"};

struct Scenario {
    std::string key;
    std::string name;
    bool in_suite;  // run by `make test`
    // Prepares the game folder and the preferences with hosts that are not recorded; answers
    // an error text when that fails.
    std::function<std::optional<std::string>(const RunFolders&, test::ScenarioSite&)> set_up;
    std::string command;
    Json args;
};

struct Figures {
    std::size_t calls = 0;
    std::size_t crash_points = 0;
    std::size_t states = 0;
    std::size_t sound = 0;
    std::size_t faults = 0;
    double seconds = 0;
};

std::string describe_call(const Call& call) {
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.args.size() && i < 4; ++i) {
        const auto path = quoted_bytes(call.args[i]);
        const auto annotated = annotated_path(call.args[i]);
        text += i ? ", " : "";
        if (call.name.find("write") != std::string::npos && i == 1) {
            text += "...";
        } else if (annotated) {
            text += *annotated;
        } else if (path && path->size() < 200) {
            text += "\"" + *path + "\"";
        } else {
            text += call.args[i].substr(0, 40);
        }
    }
    return text + ")";
}

class QuietSink final : public EventSink {
public:
    void emit(std::string_view, const Json&) override {}
};

// What a start does, in this process, far quicker than a host: the host's
// set-up (which reads the preferences), the completion of an interrupted install, a status.
std::optional<std::string> start_in_process() {
    QuietSink sink;
    auto app = setup(site_config_from_build(), platform::make_system_platform(),
                     make_updater(updater_settings_from_build()), sink);
    if (!app) {
        return "the launcher could not start: " + app.error().chain_text();
    }
    if (const auto game_dir = (*app)->state().prefs().game_dir) {
        (void)finish_interrupted_install(**app, *game_dir);
    }
    Dispatcher dispatcher(**app, make_command_table(), [](std::function<void()> work) { work(); });
    std::promise<Reply> answer;
    auto reply = answer.get_future();
    dispatcher.call("status", {{"refresh", false}},
                    [&answer](Reply done) { answer.set_value(std::move(done)); });
    if (reply.wait_for(120s) != std::future_status::ready) {
        return "the next start's status did not answer";
    }
    const Reply status = reply.get();
    if (!status) {
        return "the next start's status failed: " + dump_compact(answer_envelope(status));
    }
    return std::nullopt;
}

// The same through a fresh morvathen-host, as a real start.
std::optional<std::string> start_host(const RunFolders& folders, test::ScenarioSite& site) {
    HostProcess host(folders.environment(site.site()));
    const auto status = host.call("status", {{"refresh", false}}, 120s);
    if (!status || !status->contains("ok")) {
        return "the next start failed: " + (status ? dump_compact(*status) : host.transcript());
    }
    host.finish(60s);
    return std::nullopt;
}

bool is_write(const Call& call) {
    return call.name == "write" || call.name == "pwrite64" || call.name == "writev" ||
           call.name == "pwritev" || call.name == "pwritev2";
}

std::optional<int> content_at(const Tree& tree, const std::string& path) {
    const auto found = tree.find(path);
    return found == tree.end() ? std::nullopt : std::optional<int>(found->second);
}

class Checker {
public:
    Checker(const Scenario& scenario, test::ScenarioSite& site, std::optional<fs::path> keep,
            bool use_hosts)
        : m_scenario(scenario), m_site(site), m_keep(std::move(keep)), m_use_hosts(use_hosts) {
        // The in-process start finds its folders and site where a host would.
        for (const auto& [name, value] : m_folders.environment(m_site.site())) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }

    // Runs the scenario; false when it could not be recorded.
    bool run(Figures& figures) {
        const auto start = std::chrono::steady_clock::now();
        if (const auto failed = m_scenario.set_up(m_folders, m_site)) {
            std::cout << "  set-up failed: " << *failed << std::endl;
            return false;
        }
        fs::remove_all(m_folders.state);
        m_roots = {fs::weakly_canonical(m_folders.game), fs::weakly_canonical(m_folders.config)};
        FileSystemModel model(m_roots);
        m_before = model.current_tree();

        const fs::path trace = m_folders.root / "trace.txt";
        if (!record(trace)) {
            return false;
        }
        std::ifstream in(trace);
        const std::vector<Call> calls = read_trace(in);
        figures.calls = calls.size();
        if (m_keep) {
            fs::copy_file(trace, *m_keep / (m_scenario.key + ".trace"),
                          fs::copy_options::overwrite_existing);
        }

        // The states after each call that changed something, the last of a run of writes to
        // one file standing for the run (a cut state stands for the writes inside it).
        std::vector<std::pair<FileSystemModel::State, std::string>> states;
        std::set<std::size_t> seen;
        const auto collect = [&](const std::string& where) {
            ++figures.crash_points;
            for (auto& state : model.crash_states()) {
                if (seen.insert(tree_hash(state.tree)).second) {
                    states.emplace_back(std::move(state), where);
                }
            }
        };
        collect("before the first call");
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (!model.apply(calls[i])) {
                continue;
            }
            const bool more_of_the_same =
                is_write(calls[i]) && i + 1 < calls.size() && is_write(calls[i + 1]) &&
                annotated_path(calls[i].args[0]) == annotated_path(calls[i + 1].args[0]);
            if (!more_of_the_same) {
                collect("after call " + std::to_string(i + 1) + " " + describe_call(calls[i]));
            }
        }
        m_after = model.current_tree();
        for (const auto& text : model.notes()) {
            std::cout << "  note: " << text << std::endl;
        }
        // The model must end where the disk ended, or its states are not the scenario's.
        if (const auto drift = differences(m_after, model.read_disk(), model)) {
            std::cout << "  the model lost track of the disk: " << *drift << std::endl;
            ++figures.faults;
            return false;
        }

        figures.states = states.size();
        for (const auto& [state, where] : states) {
            const auto fault = check(state.tree, model);
            if (fault) {
                ++figures.faults;
                if (figures.faults <= 12) {
                    std::cout << "  FAULT " << where << "; " << state.how << ": " << *fault
                              << std::endl;
                }
            } else {
                ++figures.sound;
            }
        }
        figures.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return true;
    }

private:
    bool record(const fs::path& trace) {
        std::vector<std::string> tracer = k_tracer;
        tracer.insert(tracer.end(), {"-o", trace.string()});
        auto environment = m_folders.environment(m_site.site());
        environment["ASAN_OPTIONS"] = "detect_leaks=0";  // LeakSanitizer cannot run under a tracer
        HostProcess host(environment, tracer);
        const auto answer = host.call(m_scenario.command, m_scenario.args, 300s);
        if (!answer || !answer->contains("ok")) {
            std::cout << "  the recorded " << m_scenario.command
                      << " failed: " << (answer ? dump_compact(*answer) : host.transcript())
                      << std::endl;
            return false;
        }
        host.finish(120s);
        return true;
    }

    std::optional<std::string> differences(const Tree& model_tree, const Tree& disk,
                                           FileSystemModel& model) const {
        for (const auto& [path, id] : disk) {
            const auto modelled = content_at(model_tree, path);
            if (!modelled) {
                return path + " is on disk, not in the model";
            }
            if (*modelled != id) {
                return path + " differs: the model has " +
                       std::to_string(*modelled >= 0 ? model.contents().bytes(*modelled).size()
                                                     : 0) +
                       " bytes, the disk " +
                       std::to_string(id >= 0 ? model.contents().bytes(id).size() : 0);
            }
        }
        for (const auto& [path, id] : model_tree) {
            if (!disk.contains(path)) {
                return path + " is in the model, not on disk";
            }
        }
        return std::nullopt;
    }

    void materialize(const Tree& tree, FileSystemModel& model) const {
        for (const auto& root : m_roots) {
            fs::remove_all(root);
            fs::create_directories(root);
        }
        fs::remove_all(m_folders.state);
        for (const auto& [path, id] : tree) {
            if (id == k_folder) {
                fs::create_directories(path);
                continue;
            }
            const std::string& bytes = model.contents().bytes(id);
            if (bytes.starts_with("symlink:")) {
                fs::create_symlink(bytes.substr(8), path);
            } else {
                std::ofstream(path, std::ios::binary)
                    .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
        }
    }

    std::string game(std::string_view relative) const { return (m_roots[0] / relative).string(); }

    // The mod's files: every file of either release but the player's merged settings.
    std::vector<std::string> mod_files() const {
        std::set<std::string> names = {std::string(game("Morvathen/duskglass.txt"))};
        for (const auto* items : {&m_site.old_items(), &m_site.new_items()}) {
            for (const auto& item : *items) {
                if (item.name != "MistShade.ini") {
                    names.insert(game(item.name));
                }
            }
        }
        return {names.begin(), names.end()};
    }

    // Answers the first invariant the recovered state breaks.
    std::optional<std::string> check(const Tree& state, FileSystemModel& model) {
        materialize(state, model);
        if (const auto failed = m_use_hosts ? start_host(m_folders, m_site) : start_in_process()) {
            return failed;
        }
        const Tree now = model.read_disk();
        const auto version_of = [&](const std::vector<std::string>& paths, const Tree& tree) {
            std::vector<std::optional<int>> contents;
            for (const auto& path : paths) {
                contents.push_back(content_at(tree, path));
            }
            return contents;
        };
        const auto describe = [&](const std::vector<std::string>& paths) {
            std::string text;
            for (const auto& path : paths) {
                const auto id = content_at(now, path);
                const auto old_id = content_at(m_before, path);
                const auto new_id = content_at(m_after, path);
                if (id == old_id && id == new_id) {
                    continue;
                }
                text += " " + fs::path(path).lexically_relative(m_roots[0]).string() + " " +
                        (id == old_id                                      ? "old"
                         : id == new_id                                    ? "new"
                         : !id                                             ? "missing"
                         : *id >= 0 && model.contents().bytes(*id).empty() ? "empty"
                                                                           : "torn") +
                        ";";
            }
            return text;
        };
        const std::vector<std::string> mod = mod_files();
        const auto mod_now = version_of(mod, now);
        if (mod_now != version_of(mod, m_before) && mod_now != version_of(mod, m_after)) {
            return "the mod is neither the old nor the new version:" + describe(mod);
        }
        for (const auto* name : {"MistShade.ini", "WTF/Config.wtf", "Data/enUS/realmlist.wtf"}) {
            const std::vector<std::string> one = {game(name)};
            const auto now_one = version_of(one, now);
            if (now_one != version_of(one, m_before) && now_one != version_of(one, m_after)) {
                return std::string(name) +
                       " holds neither its old nor its new text:" + describe(one);
            }
        }
        std::set<int> archives;
        for (const auto* tree : {&m_before, &m_after}) {
            for (const auto& [path, id] : *tree) {
                if (is_archive(path)) {
                    archives.insert(id);
                }
            }
        }
        for (const auto& [path, id] : now) {
            if (is_archive(path) && !archives.contains(id)) {
                return fs::path(path).lexically_relative(m_roots[0]).string() +
                       " fails its digest (" + std::to_string(model.contents().bytes(id).size()) +
                       " bytes)";
            }
        }
        return check_prefs(now, model);
    }

    bool is_archive(const std::string& path) const {
        const fs::path p(path);
        std::string extension = p.extension().string();
        std::ranges::transform(extension, extension.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return extension == ".mpq" && p.parent_path().string().starts_with(game("Data"));
    }

    std::optional<std::string> check_prefs(const Tree& now, FileSystemModel& model) const {
        const auto prefs_of = [&](const Tree& tree) -> std::optional<std::string> {
            for (const auto& [path, id] : tree) {
                if (path.ends_with("/prefs.json") && id >= 0) {
                    return model.contents().bytes(id);
                }
            }
            return std::nullopt;
        };
        const auto record = [](const std::optional<std::string>& text) -> std::optional<Json> {
            if (!text) {
                return std::nullopt;
            }
            const auto json = parse_json(*text);
            Prefs prefs;
            if (!json || !read_record(*json, prefs)) {
                return std::nullopt;
            }
            return write_record(prefs);
        };
        const auto text = prefs_of(now);
        const auto now_record = record(text);
        if (!now_record) {
            return "prefs.json does not read: " + text.value_or("(missing)");
        }
        if (now_record != record(prefs_of(m_before)) && now_record != record(prefs_of(m_after))) {
            return "prefs.json holds neither the old nor the new record: " + *text;
        }
        return std::nullopt;
    }

    const Scenario& m_scenario;
    test::ScenarioSite& m_site;
    std::optional<fs::path> m_keep;
    bool m_use_hosts;
    RunFolders m_folders;
    std::vector<fs::path> m_roots;
    Tree m_before;
    Tree m_after;
};

// The set-ups, each with unrecorded hosts.
std::optional<std::string> with_host(
    const RunFolders& folders, test::ScenarioSite& site, const Json& prefs,
    const std::function<std::optional<std::string>(HostProcess&)>& more = {}) {
    HostProcess host(folders.environment(site.site()));
    if (auto failed = test::set_up_prefs(host, folders, prefs)) {
        return failed;
    }
    return more ? more(host) : std::nullopt;
}

std::optional<std::string> calls_ok(HostProcess& host, const std::string& command,
                                    const Json& args = Json::object()) {
    const auto answer = host.call(command, args, 300s);
    if (!answer || !answer->contains("ok")) {
        return command + " failed: " + (answer ? dump_compact(*answer) : host.transcript());
    }
    return std::nullopt;
}

const Json k_mod_prefs = {{"duskglass", true}, {"startWith", "/bin/sh"}};

std::vector<Scenario> scenarios() {
    const auto client = [](const RunFolders& folders) { test::make_client(folders.game); };
    return {
        {"install", "mod install", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             return with_host(folders, site, k_mod_prefs);
         },
         "install_duskglass", Json::object()},
        {"update", "mod update", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             folders.install_old_mod(site);
             return with_host(folders, site, k_mod_prefs);
         },
         "install_duskglass", Json::object()},
        {"rollback", "rollback", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             folders.install_old_mod(site);
             return with_host(folders, site, k_mod_prefs, [](HostProcess& host) {
                 return calls_ok(host, "install_duskglass");
             });
         },
         "rollback_duskglass", Json::object()},
        {"uninstall", "uninstall", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             folders.install_old_mod(site);
             return with_host(folders, site, k_mod_prefs);
         },
         "uninstall_duskglass", Json::object()},
        {"prefs", "preferences save", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             return with_host(folders, site, {{"duskglass", false}});
         },
         "set_prefs", Json{{"prefs", {{"downloadLimit", 5000}, {"channel", "stable"}}}}},
        {"download", "download completion", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             return with_host(folders, site, {{"duskglass", false}});
         },
         "play", Json{{"launch", false}}},
        {"move", "archive moves of a realm switch", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             test::write_file(data_folder(folders.game) / "patch-K.MPQ",
                              test::pattern_bytes(0, site.sizes().moved));
             return with_host(folders, site, {{"duskglass", false}, {"realm", "bare"}});
         },
         "play", Json{{"launch", false}}},
        {"settings", "settings write", true,
         [=](const RunFolders& folders, test::ScenarioSite& site) {
             client(folders);
             folders.install_old_mod(site);
             return with_host(folders, site, k_mod_prefs);
         },
         "write_settings", Json{{"values", {{"Enable", "0"}}}}},
    };
}

}  // namespace
}  // namespace morvathen::crash

int main(int argc, char** argv) {
    using namespace morvathen::crash;
    std::vector<std::string> only;
    bool suite = false;
    bool use_hosts = false;
    std::optional<std::filesystem::path> keep;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--only" && i + 1 < argc) {
            only.emplace_back(argv[++i]);
        } else if (option == "--suite") {
            suite = true;
        } else if (option == "--hosts") {
            use_hosts = true;
        } else if (option == "--keep-trace" && i + 1 < argc) {
            keep = argv[++i];
        } else {
            std::cerr << "usage: morvathen-crash-check [--suite] [--hosts] [--only SCENARIO]... "
                         "[--keep-trace FOLDER]\n"
                         "  --suite: only the scenarios `make test` runs\n"
                         "  --hosts: each next start in a fresh morvathen-host (slow)\n";
            return 2;
        }
    }
    // Small files: every byte written is in the trace.
    morvathen::test::ScenarioSite site({.archive = 256 * 1024,
                                        .moved = 64 * 1024,
                                        .padding = 64 * 1024,
                                        .archive_chunk_delay = std::chrono::milliseconds(0),
                                        .package_chunk_delay = std::chrono::milliseconds(0)});
    int failed = 0;
    Figures total;
    for (const auto& scenario : scenarios()) {
        if ((!only.empty() && std::ranges::find(only, scenario.key) == only.end()) ||
            (only.empty() && suite && !scenario.in_suite)) {
            continue;
        }
        std::cout << scenario.name << ":" << std::endl;
        Figures figures;
        const bool recorded = Checker(scenario, site, keep, use_hosts).run(figures);
        std::cout << "  " << figures.calls << " calls, " << figures.crash_points
                  << " crash points, " << figures.states << " distinct states, " << figures.sound
                  << " sound, " << figures.faults << " faulty, "
                  << static_cast<int>(figures.seconds) << " s" << std::endl;
        if (!recorded || figures.faults != 0) {
            ++failed;
        }
        total.states += figures.states;
        total.sound += figures.sound;
    }
    std::cout << "total: " << total.states << " crash states, " << total.sound << " sound; "
              << failed << " scenarios failed" << std::endl;
    return failed == 0 ? 0 : 1;
}
