#include "tests/crash_check/fs_model.hpp"

#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace morvathen::crash {

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool has_flag(std::string_view flags, std::string_view flag) {
    std::size_t start = 0;
    while (start <= flags.size()) {
        const auto bar = flags.find('|', start);
        const auto word = flags.substr(start, bar == std::string_view::npos ? bar : bar - start);
        if (word == flag) {
            return true;
        }
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return false;
}

bool is_below(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) {
            return false;
        }
    }
    return true;
}

// The first number inside "[12] => [24]" or "[12]"; none for NULL.
std::optional<long long> bracketed(std::string_view arg) {
    if (arg.starts_with("[")) {
        return leading_number(arg.substr(1));
    }
    return std::nullopt;
}

}  // namespace

int ContentStore::add(std::string bytes) {
    const std::size_t hash = std::hash<std::string_view>{}(bytes);
    const auto [first, last] = m_by_hash.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (m_contents[static_cast<std::size_t>(it->second)] == bytes) {
            return it->second;
        }
    }
    const int id = static_cast<int>(m_contents.size());
    m_contents.push_back(std::move(bytes));
    m_by_hash.emplace(hash, id);
    return id;
}

std::size_t tree_hash(const Tree& tree) {
    std::size_t hash = tree.size();
    for (const auto& [path, id] : tree) {
        hash = hash * 1099511628211u ^ std::hash<std::string>{}(path);
        hash = hash * 1099511628211u ^ static_cast<std::size_t>(id + 7);
    }
    return hash;
}

FileSystemModel::FileSystemModel(const std::vector<fs::path>& roots) {
    for (const auto& root : roots) {
        m_roots.push_back(fs::weakly_canonical(root));
        const int folder = new_inode(true);
        m_root_inodes.push_back(folder);
        // Walks the root depth first, its files' content durable as found.
        std::vector<std::pair<fs::path, int>> pending = {{m_roots.back(), folder}};
        while (!pending.empty()) {
            const auto [path, inode] = pending.back();
            pending.pop_back();
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(path, error)) {
                const bool is_folder = entry.is_directory() && !entry.is_symlink();
                const int child = new_inode(is_folder);
                m_inodes[static_cast<std::size_t>(inode)].entries[entry.path().filename()] = child;
                if (is_folder) {
                    pending.emplace_back(entry.path(), child);
                } else {
                    auto& file = m_inodes[static_cast<std::size_t>(child)];
                    file.data = entry.is_symlink() ? "symlink:" + fs::read_symlink(entry).string()
                                                   : read_bytes(entry.path());
                    file.synced = file.data;
                    file.floor = file.data.size();
                }
            }
        }
    }
    for (const auto& inode : m_inodes) {
        m_initial_entries.push_back(inode.entries);
    }
}

int FileSystemModel::new_inode(bool folder) {
    m_inodes.push_back({});
    m_inodes.back().folder = folder;
    return static_cast<int>(m_inodes.size() - 1);
}

void FileSystemModel::note(std::string text) {
    if (m_notes.size() < 50) {
        m_notes.push_back(std::move(text));
    }
}

std::optional<FileSystemModel::Place> FileSystemModel::locate(const fs::path& path) const {
    const fs::path normal = path.lexically_normal();
    for (std::size_t r = 0; r < m_roots.size(); ++r) {
        if (!is_below(normal, m_roots[r])) {
            continue;
        }
        const fs::path relative = normal.lexically_relative(m_roots[r]);
        Place place{.folder = -1, .name = {}, .inode = m_root_inodes[r]};
        if (relative.empty() || relative == ".") {
            return place;
        }
        for (const auto& part : relative) {
            if (part.empty() || part == ".") {
                continue;
            }
            if (place.inode < 0 || !m_inodes[static_cast<std::size_t>(place.inode)].folder) {
                return std::nullopt;  // a folder on the way is missing
            }
            const auto& entries = m_inodes[static_cast<std::size_t>(place.inode)].entries;
            const auto found = entries.find(part.string());
            place.folder = place.inode;
            place.name = part.string();
            place.inode = found == entries.end() ? -1 : found->second;
        }
        return place;
    }
    return std::nullopt;
}

fs::path FileSystemModel::resolve(const Call& call, std::size_t dir_arg, std::size_t path_arg) {
    if (path_arg >= call.args.size()) {
        return {};
    }
    const auto name = quoted_bytes(call.args[path_arg]);
    if (!name) {
        return {};
    }
    fs::path path(*name);
    if (path.is_absolute()) {
        return path;
    }
    if (dir_arg < call.args.size()) {
        if (const auto folder = annotated_path(call.args[dir_arg])) {
            if (leading_number(call.args[dir_arg]) == -100) {
                m_cwd[call.pid] = *folder;
            }
            return fs::path(*folder) / path;
        }
    }
    const auto cwd = m_cwd.find(call.pid);
    return (cwd != m_cwd.end() ? cwd->second : fs::current_path()) / path;
}

fs::path FileSystemModel::resolve_plain(const Call& call, std::size_t path_arg) {
    return resolve(call, call.args.size(), path_arg);
}

void FileSystemModel::record(Op op) {
    const std::size_t index = m_ops.size();
    m_folder_ops[op.folder].push_back(index);
    if (op.folder2 >= 0 && op.folder2 != op.folder) {
        m_folder_ops[op.folder2].push_back(index);
    }
    m_ops.push_back(std::move(op));
    m_forced.push_back(false);
}

void FileSystemModel::apply_op(const Op& op,
                               std::vector<std::map<std::string, int>>& entries) const {
    auto& from = entries[static_cast<std::size_t>(op.folder)];
    switch (op.kind) {
        case OpKind::link:
            from[op.name] = op.inode;
            break;
        case OpKind::unlink:
            if (const auto it = from.find(op.name); it != from.end() && it->second == op.inode) {
                from.erase(it);
            }
            break;
        case OpKind::rename:
            if (const auto it = from.find(op.name); it != from.end() && it->second == op.inode) {
                from.erase(it);
            }
            entries[static_cast<std::size_t>(op.folder2)][op.name2] = op.inode;
            break;
    }
}

void FileSystemModel::write(int inode, std::uint64_t offset, std::string_view bytes) {
    auto& file = m_inodes[static_cast<std::size_t>(inode)];
    if (file.data.size() < offset + bytes.size()) {
        file.data.resize(offset + bytes.size(), '\0');
    }
    std::copy(bytes.begin(), bytes.end(), file.data.begin() + static_cast<std::ptrdiff_t>(offset));
    file.variants = {-2, -2, -2};
}

void FileSystemModel::resize(int inode, std::uint64_t size) {
    auto& file = m_inodes[static_cast<std::size_t>(inode)];
    file.data.resize(size, '\0');
    file.floor = std::min<std::size_t>(file.floor, size);
    file.variants = {-2, -2, -2};
}

void FileSystemModel::sync_file(int inode) {
    auto& file = m_inodes[static_cast<std::size_t>(inode)];
    file.synced = file.data;
    file.floor = file.data.size();
    file.variants = {-2, -2, -2};
}

void FileSystemModel::sync_folder(int folder) {
    // Every pending change of the folder, and with them the earlier changes of the other
    // folders its renames touch.
    std::vector<bool> wanted = m_forced;
    for (const std::size_t index : m_folder_ops[folder]) {
        wanted[index] = true;
    }
    std::vector<int> maximum(m_inodes.size(), -1);
    for (std::size_t i = m_ops.size(); i-- > 0;) {
        const Op& op = m_ops[i];
        const auto reach = [&](int f) {
            return f >= 0 && maximum[static_cast<std::size_t>(f)] > static_cast<int>(i);
        };
        if (wanted[i] || reach(op.folder) || reach(op.folder2)) {
            m_forced[i] = true;
            for (const int f : {op.folder, op.folder2}) {
                if (f >= 0) {
                    maximum[static_cast<std::size_t>(f)] =
                        std::max(maximum[static_cast<std::size_t>(f)], static_cast<int>(i));
                }
            }
        }
    }
}

void FileSystemModel::sync_all() {
    std::fill(m_forced.begin(), m_forced.end(), true);
    for (std::size_t i = 0; i < m_inodes.size(); ++i) {
        if (!m_inodes[i].folder) {
            sync_file(static_cast<int>(i));
        }
    }
}

std::optional<int> FileSystemModel::inode_of_fd(const Call& call, std::size_t arg) {
    if (arg >= call.args.size()) {
        return std::nullopt;
    }
    const auto path = annotated_path(call.args[arg]);
    if (!path || !path->starts_with("/") || path->ends_with(" (deleted)")) {
        return std::nullopt;
    }
    const auto place = locate(*path);
    if (!place || place->inode < 0) {
        return std::nullopt;
    }
    const auto fd = leading_number(call.args[arg]).value_or(-1);
    const auto open = m_open.find(fd);
    if (open == m_open.end() || open->second.inode != place->inode) {
        // Opened before the trace began or by another process: the start is the best guess.
        m_open[fd] = {.inode = place->inode};
    }
    return place->inode;
}

void FileSystemModel::create_call(const fs::path& path, bool folder, std::string data) {
    const auto place = locate(path);
    if (!place || place->folder < 0 || place->inode >= 0) {
        return;
    }
    const int inode = new_inode(folder);
    m_inodes[static_cast<std::size_t>(inode)].data = std::move(data);
    m_inodes[static_cast<std::size_t>(place->folder)].entries[place->name] = inode;
    record({.kind = OpKind::link, .folder = place->folder, .name = place->name, .inode = inode});
}

void FileSystemModel::open_call(const Call& call, const fs::path& path, std::string_view flags) {
    if (call.value < 0) {
        return;
    }
    // -y names the file opened, a symbolic link followed.
    const auto opened = annotated_path(call.result);
    const fs::path real = opened && opened->starts_with("/") ? fs::path(*opened) : path;
    auto place = locate(real);
    if (!place) {
        return;
    }
    if (place->inode < 0 && has_flag(flags, "O_CREAT")) {
        create_call(real, has_flag(flags, "O_DIRECTORY") || has_flag(flags, "__O_TMPFILE"), "");
        place = locate(real);
    } else if (place->inode >= 0 && has_flag(flags, "O_TRUNC")) {
        resize(place->inode, 0);
    }
    if (!place || place->inode < 0) {
        return;
    }
    m_open[call.value] = {.inode = place->inode, .append = has_flag(flags, "O_APPEND")};
}

void FileSystemModel::rename_call(const fs::path& from, const fs::path& to) {
    const auto source = locate(from);
    const auto target = locate(to);
    if (source && source->inode >= 0 && target && target->folder >= 0) {
        auto& into = m_inodes[static_cast<std::size_t>(target->folder)].entries;
        m_inodes[static_cast<std::size_t>(source->folder)].entries.erase(source->name);
        into[target->name] = source->inode;
        record({.kind = OpKind::rename,
                .folder = source->folder,
                .name = source->name,
                .inode = source->inode,
                .folder2 = target->folder,
                .name2 = target->name});
    } else if (source && source->inode >= 0) {
        remove_call(from);  // moved out of the roots
    } else if (target && target->folder >= 0) {
        note("a file moved in from outside the roots, its content unknown: " + to.string());
        remove_call(to);
        create_call(to, false, "");
    }
}

void FileSystemModel::remove_call(const fs::path& path) {
    const auto place = locate(path);
    if (!place || place->inode < 0 || place->folder < 0) {
        return;
    }
    m_inodes[static_cast<std::size_t>(place->folder)].entries.erase(place->name);
    record({.kind = OpKind::unlink,
            .folder = place->folder,
            .name = place->name,
            .inode = place->inode});
}

void FileSystemModel::write_call(const Call& call) {
    const auto inode = inode_of_fd(call, 0);
    if (!inode || call.value <= 0 || call.args.size() < 2) {
        return;
    }
    std::string bytes;
    if (call.name == "writev" || call.name == "pwritev" || call.name == "pwritev2") {
        for (const auto& element : split_list(call.args[1])) {
            for (const auto& field : split_list(element)) {
                if (field.starts_with("iov_base=")) {
                    bytes += quoted_bytes(field.substr(9)).value_or("");
                }
            }
        }
    } else {
        bytes = quoted_bytes(call.args[1]).value_or("");
    }
    bytes.resize(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(call.value)));
    auto& open = m_open[leading_number(call.args[0]).value_or(-1)];
    std::uint64_t offset = open.position;
    if (call.name == "pwrite64" && call.args.size() >= 4) {
        offset = static_cast<std::uint64_t>(leading_number(call.args[3]).value_or(0));
    } else if ((call.name == "pwritev" || call.name == "pwritev2") && call.args.size() >= 4) {
        offset = static_cast<std::uint64_t>(leading_number(call.args[3]).value_or(0));
    } else if (open.append) {
        offset = m_inodes[static_cast<std::size_t>(*inode)].data.size();
    }
    write(*inode, offset, bytes);
    if (call.name == "write" || call.name == "writev") {
        open.position = offset + bytes.size();
    }
}

void FileSystemModel::copy_call(const Call& call) {
    // sendfile(out, in, offset, count); copy_file_range(in, offset, out, offset, count, flags)
    const bool is_sendfile = call.name == "sendfile";
    const std::size_t out_arg = is_sendfile ? 0 : 2;
    const std::size_t in_arg = is_sendfile ? 1 : 0;
    const auto out = inode_of_fd(call, out_arg);
    if (!out || call.value <= 0) {
        return;
    }
    const auto in = inode_of_fd(call, in_arg);
    if (!in) {
        note(call.name + " from outside the roots, its data unknown");
        return;
    }
    auto& in_file = m_open[leading_number(call.args[in_arg]).value_or(-1)];
    auto& out_file = m_open[leading_number(call.args[out_arg]).value_or(-1)];
    const auto in_offset = bracketed(call.args[is_sendfile ? 2 : 1]);
    const auto out_offset = is_sendfile ? std::nullopt : bracketed(call.args[3]);
    const std::uint64_t from =
        in_offset ? static_cast<std::uint64_t>(*in_offset) : in_file.position;
    const std::uint64_t to =
        out_offset ? static_cast<std::uint64_t>(*out_offset) : out_file.position;
    const std::string& source = m_inodes[static_cast<std::size_t>(*in)].data;
    const std::string bytes =
        from < source.size() ? source.substr(from, static_cast<std::size_t>(call.value)) : "";
    write(*out, to, bytes);
    if (!in_offset) {
        in_file.position += static_cast<std::uint64_t>(call.value);
    }
    if (!out_offset) {
        out_file.position = to + bytes.size();
    }
}

bool FileSystemModel::apply(const Call& call) {
    const std::size_t ops_before = m_ops.size();
    const auto touched = [&](std::size_t arg) { return inode_of_fd(call, arg).has_value(); };
    const std::string& name = call.name;
    if (name == "openat" || name == "open" || name == "creat") {
        const bool at = name == "openat";
        const auto path = at ? resolve(call, 0, 1) : resolve_plain(call, 0);
        if (!locate(path) &&
            !(annotated_path(call.result) && locate(*annotated_path(call.result)))) {
            return false;
        }
        const std::string flags = name == "creat"                     ? "O_CREAT|O_WRONLY|O_TRUNC"
                                  : call.args.size() > (at ? 2u : 1u) ? call.args[at ? 2 : 1]
                                                                      : "";
        open_call(call, path, flags);
        return call.value >= 0;
    }
    if (call.value < 0) {
        return false;
    }
    if (name == "write" || name == "pwrite64" || name == "writev" || name == "pwritev" ||
        name == "pwritev2") {
        if (!touched(0)) {
            return false;
        }
        write_call(call);
        return true;
    }
    if (name == "sendfile" || name == "copy_file_range") {
        if (!touched(name == "sendfile" ? 0 : 2)) {
            return false;
        }
        copy_call(call);
        return true;
    }
    if (name == "splice") {
        if (touched(2)) {
            note("splice into a file is not followed");
        }
        return false;
    }
    if (name == "lseek") {
        if (touched(0)) {
            m_open[leading_number(call.args[0]).value_or(-1)].position =
                static_cast<std::uint64_t>(call.value);
        }
        return false;
    }
    if (name == "close") {
        m_open.erase(leading_number(call.args[0]).value_or(-1));
        return false;
    }
    if (name == "dup" || name == "dup2" || name == "dup3") {
        const auto from = m_open.find(leading_number(call.args[0]).value_or(-1));
        if (from != m_open.end()) {
            m_open[call.value] = from->second;
        }
        return false;
    }
    if (name == "ftruncate") {
        const auto inode = inode_of_fd(call, 0);
        if (!inode || call.args.size() < 2) {
            return false;
        }
        resize(*inode, static_cast<std::uint64_t>(leading_number(call.args[1]).value_or(0)));
        return true;
    }
    if (name == "truncate") {
        const auto place = locate(resolve_plain(call, 0));
        if (!place || place->inode < 0) {
            return false;
        }
        resize(place->inode, static_cast<std::uint64_t>(leading_number(call.args[1]).value_or(0)));
        return true;
    }
    if (name == "fsync" || name == "fdatasync") {
        const auto inode = inode_of_fd(call, 0);
        if (!inode) {
            return false;
        }
        if (m_inodes[static_cast<std::size_t>(*inode)].folder) {
            sync_folder(*inode);
        } else {
            sync_file(*inode);
        }
        return true;
    }
    if (name == "sync" || name == "syncfs") {
        sync_all();
        return true;
    }
    if (name == "rename" || name == "renameat" || name == "renameat2") {
        const bool at = name != "rename";
        const auto from = at ? resolve(call, 0, 1) : resolve_plain(call, 0);
        const auto to = at ? resolve(call, 2, 3) : resolve_plain(call, 1);
        if (name == "renameat2" && call.args.size() > 4 &&
            has_flag(call.args[4], "RENAME_EXCHANGE")) {
            note("RENAME_EXCHANGE is not followed");
            return false;
        }
        rename_call(from, to);
    } else if (name == "unlink" || name == "rmdir") {
        remove_call(resolve_plain(call, 0));
    } else if (name == "unlinkat") {
        remove_call(resolve(call, 0, 1));
    } else if (name == "mkdir") {
        create_call(resolve_plain(call, 0), true, "");
    } else if (name == "mkdirat") {
        create_call(resolve(call, 0, 1), true, "");
    } else if (name == "symlink" || name == "symlinkat") {
        const auto target = quoted_bytes(call.args[0]).value_or("");
        create_call(name == "symlink" ? resolve_plain(call, 1) : resolve(call, 1, 2), false,
                    "symlink:" + target);
    } else if (name == "link" || name == "linkat") {
        const bool at = name == "linkat";
        const auto from = locate(at ? resolve(call, 0, 1) : resolve_plain(call, 0));
        const auto to = locate(at ? resolve(call, 2, 3) : resolve_plain(call, 1));
        if (from && from->inode >= 0 && to && to->folder >= 0) {
            m_inodes[static_cast<std::size_t>(to->folder)].entries[to->name] = from->inode;
            record({.kind = OpKind::link,
                    .folder = to->folder,
                    .name = to->name,
                    .inode = from->inode});
        }
    } else if (name == "chdir") {
        m_cwd[call.pid] = resolve_plain(call, 0);
    }
    return m_ops.size() != ops_before;
}

std::vector<bool> FileSystemModel::closed_prefixes(const std::vector<bool>& wanted) const {
    // The largest subset of `wanted` that holds, in every folder, a prefix of its changes.
    std::vector<bool> kept(m_ops.size(), false);
    std::vector<bool> blocked(m_inodes.size(), false);
    for (std::size_t i = 0; i < m_ops.size(); ++i) {
        const Op& op = m_ops[i];
        const bool free = !blocked[static_cast<std::size_t>(op.folder)] &&
                          (op.folder2 < 0 || !blocked[static_cast<std::size_t>(op.folder2)]);
        if (wanted[i] && free) {
            kept[i] = true;
        } else {
            blocked[static_cast<std::size_t>(op.folder)] = true;
            if (op.folder2 >= 0) {
                blocked[static_cast<std::size_t>(op.folder2)] = true;
            }
        }
    }
    return kept;
}

Tree FileSystemModel::build(const std::vector<bool>& kept,
                            const std::function<int(int)>& content) const {
    std::vector<std::map<std::string, int>> entries = m_initial_entries;
    entries.resize(m_inodes.size());
    for (std::size_t i = 0; i < m_ops.size(); ++i) {
        if (kept[i]) {
            apply_op(m_ops[i], entries);
        }
    }
    Tree tree;
    for (std::size_t r = 0; r < m_roots.size(); ++r) {
        std::vector<std::pair<std::string, int>> pending = {
            {m_roots[r].string(), m_root_inodes[r]}};
        std::unordered_set<int> seen;
        while (!pending.empty()) {
            const auto [path, folder] = pending.back();
            pending.pop_back();
            if (!seen.insert(folder).second) {
                continue;
            }
            for (const auto& [name, inode] : entries[static_cast<std::size_t>(folder)]) {
                const std::string child = path + "/" + name;
                if (m_inodes[static_cast<std::size_t>(inode)].folder) {
                    tree[child] = k_folder;
                    pending.emplace_back(child, inode);
                } else {
                    tree[child] = content(inode);
                }
            }
        }
    }
    return tree;
}

int FileSystemModel::variant(int inode, Variant which) {
    auto& file = m_inodes[static_cast<std::size_t>(inode)];
    auto& id = file.variants[static_cast<std::size_t>(which)];
    if (id == -2) {
        switch (which) {
            case Variant::now:
                id = m_contents.add(file.data);
                break;
            case Variant::lost:
                id =
                    m_contents.add(file.synced.substr(0, std::min(file.floor, file.synced.size())));
                break;
            case Variant::cut: {
                const std::size_t floor = std::min(file.floor, file.data.size());
                id = m_contents.add(file.data.substr(0, floor + (file.data.size() - floor) / 2));
                break;
            }
        }
    }
    return id;
}

Tree FileSystemModel::current_tree() {
    return build(std::vector<bool>(m_ops.size(), true),
                 [this](int inode) { return variant(inode, Variant::now); });
}

std::string FileSystemModel::path_of(int inode) const {
    // The name the inode has now, for the report.
    for (std::size_t r = 0; r < m_roots.size(); ++r) {
        std::vector<std::pair<std::string, int>> pending = {
            {m_roots[r].string(), m_root_inodes[r]}};
        while (!pending.empty()) {
            const auto [path, folder] = pending.back();
            pending.pop_back();
            if (folder == inode) {
                return path;
            }
            for (const auto& [name, child] : m_inodes[static_cast<std::size_t>(folder)].entries) {
                if (child == inode) {
                    return path + "/" + name;
                }
                if (m_inodes[static_cast<std::size_t>(child)].folder) {
                    pending.emplace_back(path + "/" + name, child);
                }
            }
        }
    }
    return "(a removed file)";
}

std::vector<FileSystemModel::State> FileSystemModel::crash_states() {
    // The entry choices: all pending changes kept, none kept, and each folder cut at each of
    // its pending changes with the other folders' kept.
    std::vector<std::pair<std::vector<bool>, std::string>> entry_choices;
    entry_choices.emplace_back(std::vector<bool>(m_ops.size(), true), "every entry change kept");
    entry_choices.emplace_back(m_forced, "every unsynced entry change undone");
    for (const auto& [folder, indexes] : m_folder_ops) {
        std::size_t pending = 0;
        for (const std::size_t index : indexes) {
            if (m_forced[index]) {
                continue;
            }
            std::vector<bool> wanted(m_ops.size(), true);
            for (const std::size_t later : indexes) {
                if (later >= index && !m_forced[later]) {
                    wanted[later] = false;
                }
            }
            const Op& op = m_ops[index];
            entry_choices.emplace_back(
                closed_prefixes(wanted),
                path_of(folder) + " undone from its unsynced change " + std::to_string(++pending) +
                    " (" +
                    (op.kind == OpKind::link     ? "creation of "
                     : op.kind == OpKind::unlink ? "removal of "
                                                 : "rename of ") +
                    op.name + (op.kind == OpKind::rename ? " to " + op.name2 : "") + ")");
        }
    }
    std::vector<int> dirty;
    for (std::size_t i = 0; i < m_inodes.size(); ++i) {
        if (!m_inodes[i].folder && m_inodes[i].dirty()) {
            dirty.push_back(static_cast<int>(i));
        }
    }

    std::vector<State> states;
    std::unordered_set<std::size_t> seen;
    const auto add = [&](Tree tree, std::string how) {
        if (seen.insert(tree_hash(tree)).second) {
            states.push_back({std::move(tree), std::move(how)});
        }
    };
    // Each entry choice with all data kept, all unsynced data lost and all of it cut; then all
    // entries kept with one file's data lost or cut.
    static constexpr std::array<const char*, 3> k_data = {"every write kept", "unsynced data lost",
                                                          "unsynced data cut half way"};
    for (const auto& [kept, how] : entry_choices) {
        for (const Variant all : {Variant::now, Variant::lost, Variant::cut}) {
            add(build(kept, [&](int inode) { return variant(inode, all); }),
                how + ", " + k_data[static_cast<std::size_t>(all)]);
        }
    }
    for (const int one : dirty) {
        for (const Variant which : {Variant::lost, Variant::cut}) {
            add(build(
                    entry_choices.front().first,
                    [&](int inode) { return variant(inode, inode == one ? which : Variant::now); }),
                std::string("every entry change kept, the unsynced data of ") + path_of(one) +
                    (which == Variant::lost ? " lost" : " cut half way"));
        }
    }
    return states;
}

Tree FileSystemModel::read_disk() {
    Tree tree;
    for (const auto& root : m_roots) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            const std::string path = it->path().string();
            if (it->is_symlink()) {
                tree[path] = m_contents.add("symlink:" + fs::read_symlink(it->path()).string());
            } else if (it->is_directory()) {
                tree[path] = k_folder;
            } else {
                tree[path] = m_contents.add(read_bytes(it->path()));
            }
        }
    }
    return tree;
}

}  // namespace morvathen::crash
