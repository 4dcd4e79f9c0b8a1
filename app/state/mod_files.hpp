#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include "core/basics/error.hpp"
#include "core/duskglass/set_values.hpp"

namespace morvathen {

// Keeps the writers of the mod's files in a game folder apart. A job holds the folder across
// each change it makes to the mod (finishing an interrupted install, an install, its switches);
// settings the player writes meanwhile wait and are set when the job lets go, so that no job
// puts back a text it read before the player's write, and the player's write is never refused.
class ModFiles {
public:
    // The job's hold on one game folder; lets go when released or destroyed.
    class Hold {
    public:
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&&) = delete;
        ~Hold();

        // Lets go, setting the values the player wrote meanwhile; their failure is the answer.
        Result<> release();

    private:
        friend class ModFiles;
        explicit Hold(ModFiles& files) : m_files(&files) {}
        ModFiles* m_files;
    };

    // Waits until no other job holds a folder and no write is under way, then holds `game_dir`.
    Hold hold(const std::filesystem::path& game_dir);

    // Sets the pairs in the folder's `MistShade.ini` at once or, while a job holds that folder,
    // keeps them to set when it lets go (a later value of a key replaces an earlier one).
    // Answers the pairs still waiting there. Fails as setting values fails, the file must exist.
    Result<duskglass::SettingPairs> set_values(const std::filesystem::path& game_dir,
                                               const duskglass::SettingPairs& pairs);

private:
    Result<> let_go();

    std::mutex m_mutex;
    std::condition_variable m_free;
    std::optional<std::filesystem::path> m_held;
    duskglass::SettingPairs m_pending;
};

}  // namespace morvathen
