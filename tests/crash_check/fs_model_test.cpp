#include "tests/crash_check/fs_model.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace morvathen::crash {
namespace {

namespace fs = std::filesystem;

struct ModelCase {
    std::string name;
    std::string script;             // run by /bin/sh in a folder holding `f` with "old"
    std::set<std::string> allowed;  // every content `f` may have after a power cut
    std::string required;           // one of them that some state must show
};

// What a power cut may leave of `f`, at every call of the script as strace saw it.
std::set<std::string> contents_after_power_cuts(const test::TempDir& temp,
                                                const std::string& script) {
    const fs::path folder = temp / "work";
    test::write_file(folder / "f", "old");
    FileSystemModel model({folder});
    const fs::path trace = temp / "trace.txt";
    const std::string command = "cd '" + folder.string() + "' && strace -f -qq -y -xx -s 100000 " +
                                "-e trace=openat,write,fsync,fdatasync,rename,renameat,renameat2," +
                                "unlink,unlinkat,close -o '" + trace.string() + "' sh -c '" +
                                script + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(trace);
    std::set<std::string> seen;
    const auto note = [&] {
        for (const auto& state : model.crash_states()) {
            const auto f = state.tree.find(fs::weakly_canonical(folder / "f").string());
            seen.insert(f == state.tree.end() ? "<missing>" : model.contents().bytes(f->second));
        }
    };
    note();
    for (const auto& call : read_trace(in)) {
        if (model.apply(call)) {
            note();
        }
    }
    EXPECT_EQ(model.current_tree(), model.read_disk()) << "the model lost track of the disk";
    return seen;
}

TEST(CrashStateModel, PowerCutsLeaveWhatTheFileSystemMayKeep) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is missing";
    }
    const ModelCase cases[] = {
        {"rewritten in place", "printf newtext > f", {"old", "", "new", "newtext"}, ""},
        {"temporary file, synced, renamed, folder synced",
         "printf newtext > t && sync t && mv t f && sync .",
         {"old", "newtext"},
         "newtext"},
        {"renamed without a folder sync",
         "printf newtext > t && sync t && mv t f",
         {"old", "newtext"},
         "old"},
        {"renamed before its data was synced",
         "printf newtext > t && mv t f && sync .",
         {"old", "", "new", "newtext"},
         ""},
        {"removed without a folder sync", "rm f", {"old", "<missing>"}, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir temp;
        const auto seen = contents_after_power_cuts(temp, c.script);
        for (const auto& content : seen) {
            EXPECT_TRUE(c.allowed.contains(content)) << "f held \"" << content << "\"";
        }
        EXPECT_TRUE(seen.contains(c.required)) << "no state left f as \"" << c.required << "\"";
    }
}

TEST(CrashStateTrace, JoinsInterruptedCallsAndDecodesTheirArguments) {
    std::istringstream in(
        "7 openat(AT_FDCWD<\\x2f\\x74>, \"\\x61\", O_WRONLY|O_CREAT|O_TRUNC, 0666) = "
        "3<\\x2f\\x74\\x2f\\x61>\n"
        "8 write(3<\\x2f\\x74\\x2f\\x61>, \"\\x68\\x69\", 2 <unfinished ...>\n"
        "7 --- SIGCHLD {si_signo=SIGCHLD} ---\n"
        "8 <... write resumed>)            = 2\n"
        "7 writev(3<\\x2f\\x74\\x2f\\x61>, [{iov_base=\"\\x61\", iov_len=1}, "
        "{iov_base=\"\\x62\", iov_len=1}], 2) = 2\n"
        "7 unlink(\"\\x2f\\x78\") = -1 ENOENT (No such file or directory)\n");
    const auto calls = read_trace(in);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].name, "openat");
    EXPECT_EQ(annotated_path(calls[0].args[0]), "/t");
    EXPECT_EQ(quoted_bytes(calls[0].args[1]), "a");
    EXPECT_EQ(calls[0].args[2], "O_WRONLY|O_CREAT|O_TRUNC");
    EXPECT_EQ(annotated_path(calls[0].result), "/t/a");
    EXPECT_EQ(calls[0].value, 3);
    EXPECT_EQ(calls[1].pid, 8);
    EXPECT_EQ(quoted_bytes(calls[1].args[1]), "hi");
    EXPECT_EQ(calls[1].value, 2);
    EXPECT_EQ(split_list(calls[2].args[1]).size(), 2u);
    EXPECT_EQ(calls[3].value, -1);
}

}  // namespace
}  // namespace morvathen::crash
