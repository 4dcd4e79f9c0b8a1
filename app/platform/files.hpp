#pragma once

#include <filesystem>
#include <string_view>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// The launcher's durable writes, all of them: a file the player or the game relies on is never
// left empty or half written by a crash or a power cut. A file is replaced by writing a
// temporary file beside it, syncing it, renaming it over the old one and syncing the folder; a
// folder made here is synced into its parent. A journal or a backup made of these writes names
// only what is already on the disk.

// Replaces the file's content (a link is followed to the file it names, which keeps its
// permissions). Creates missing parent folders.
Result<> replace_file_durably(const std::filesystem::path& path, std::string_view content);

// Replaces `to` with a copy of `from`, in the same way.
Result<> copy_file_durably(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves a file over `to` by rename, its content synced first and both folders after. Where the
// rename cannot cross from one file system to another, copies it durably, then removes `from`:
// a crash in between leaves both whole, so the move can simply run again. A folder moves only
// by rename. Creates missing parent folders of `to`.
Result<> move_file_durably(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the folder and its missing parents, each synced into the folder that holds it.
Result<> create_folders_durably(const std::filesystem::path& folder);

// Flushes the entries of a folder (what was created, renamed or removed in it) to the disk: a
// change made with plain calls, such as deletions that must stop at the first failure, made
// durable at once.
Result<> flush_folder(const std::filesystem::path& folder);

// Removes a file or a folder with all it holds, then syncs the folder that held it, so that it
// cannot come back after a power cut. One that does not exist is fine.
Result<> remove_durably(const std::filesystem::path& path);

}  // namespace morvathen::platform
