#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/crash_check/syscall_trace.hpp"

namespace morvathen::crash {

// A tree of files below the model's roots as a crash leaves it: each path (root-relative to
// its root's full path) maps to the id of its content in a ContentStore, or k_folder.
using Tree = std::map<std::string, int>;
inline constexpr int k_folder = -1;

// Every distinct content seen, kept once.
class ContentStore {
public:
    int add(std::string bytes);
    const std::string& bytes(int id) const { return m_contents[static_cast<std::size_t>(id)]; }

private:
    std::vector<std::string> m_contents;
    std::multimap<std::size_t, int> m_by_hash;
};

std::size_t tree_hash(const Tree& tree);

// What a power cut may leave of the calls replayed so far, in a conservative ext4-like model:
//
//  - A file's data is durable once the file is fsynced (fsync, fdatasync) or after sync/syncfs.
//    Until then the disk may hold the whole new data, none of it (the data of the last sync cut
//    to the smallest size the file had since: an O_TRUNC or ftruncate reached the disk, the
//    writes after it did not), or a cut part (half of what was written since that size).
//  - A folder's entries (creations, links, renames, removals) are durable once the folder is
//    fsynced. Until then any suffix of the folder's pending entry changes may be undone; they
//    reach the disk in order within each folder. A rename between two folders is one change of
//    both: it is kept or undone in both at once, and so are the earlier changes of either.
//  - fsync of a file does not make its name durable; fsync of a folder does not make the data of
//    its files durable.
//
// Only calls on paths below the roots count; the initial content of the roots is durable.
class FileSystemModel {
public:
    explicit FileSystemModel(const std::vector<std::filesystem::path>& roots);

    // Applies one call; answers false when it touched nothing below the roots.
    bool apply(const Call& call);

    // The tree of the calls so far, every change reaching the disk.
    Tree current_tree();
    // The states a power cut right now may leave (without duplicates), each with how it came.
    struct State {
        Tree tree;
        std::string how;
    };
    std::vector<State> crash_states();

    // Reads the roots as they are on disk now, in the same form, to compare with current_tree().
    Tree read_disk();

    ContentStore& contents() { return m_contents; }
    // Calls the model could not follow (data it cannot know, unsupported calls), for the report.
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    struct Inode {
        bool folder = false;
        std::string data;                    // now
        std::string synced;                  // at the last sync
        std::size_t floor = 0;               // the smallest size since the last sync
        std::map<std::string, int> entries;  // a folder's names now
        // The content ids of the data now, lost and cut; -2 until asked after a change.
        std::array<int, 3> variants = {-2, -2, -2};
        bool dirty() const { return data != synced || floor < synced.size(); }
    };
    enum class Variant { now = 0, lost = 1, cut = 2 };
    enum class OpKind { link, unlink, rename };
    struct Op {
        OpKind kind;
        int folder;
        std::string name;
        int inode;
        int folder2 = -1;  // a rename's target
        std::string name2;
    };
    struct OpenFile {
        int inode;
        std::uint64_t position = 0;
        bool append = false;
    };
    struct Place {
        int folder = -1;
        std::string name;
        int inode = -1;  // -1 when the name is absent
    };

    std::optional<Place> locate(const std::filesystem::path& path) const;
    std::filesystem::path resolve(const Call& call, std::size_t dir_arg, std::size_t path_arg);
    std::filesystem::path resolve_plain(const Call& call, std::size_t path_arg);
    int new_inode(bool folder);
    void record(Op op);
    void apply_op(const Op& op, std::vector<std::map<std::string, int>>& entries) const;
    void write(int inode, std::uint64_t offset, std::string_view bytes);
    void resize(int inode, std::uint64_t size);
    void sync_file(int inode);
    void sync_folder(int folder);
    void sync_all();
    std::optional<int> inode_of_fd(const Call& call, std::size_t arg);
    void open_call(const Call& call, const std::filesystem::path& path, std::string_view flags);
    void rename_call(const std::filesystem::path& from, const std::filesystem::path& to);
    void remove_call(const std::filesystem::path& path);
    void create_call(const std::filesystem::path& path, bool folder, std::string data);
    void write_call(const Call& call);
    void copy_call(const Call& call);
    std::vector<bool> closed_prefixes(const std::vector<bool>& wanted) const;
    std::string path_of(int inode) const;
    Tree build(const std::vector<bool>& kept, const std::function<int(int)>& content) const;
    void note(std::string text);
    int variant(int inode, Variant which);

    std::vector<std::filesystem::path> m_roots;
    std::vector<int> m_root_inodes;
    std::vector<Inode> m_inodes;
    std::vector<std::map<std::string, int>> m_initial_entries;
    std::vector<Op> m_ops;
    std::vector<bool> m_forced;
    std::map<int, std::vector<std::size_t>> m_folder_ops;
    std::map<long long, OpenFile> m_open;
    std::map<int, std::filesystem::path> m_cwd;
    ContentStore m_contents;
    std::vector<std::string> m_notes;
};

}  // namespace morvathen::crash
