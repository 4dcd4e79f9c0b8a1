#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "core/basics/durable_writes.hpp"
#include "core/basics/error.hpp"

namespace morvathen {

class App;

// What a play has moved in the game folder so far: archives and files set aside or brought
// back, downloads put in place. A play that cannot put a download in place moves them all back,
// so that the game folder holds what it held before (the old realm's archives in Data) and the
// next play finds the same steps to do, its downloads still waiting in the work folder.
class MovesMade {
public:
    explicit MovesMade(App& app);
    MovesMade(const MovesMade&) = delete;
    MovesMade& operator=(const MovesMade&) = delete;

    // Moves durably, as the play's steps do, and remembers each move that was made.
    const MoveFile& mover() const { return m_mover; }

    // Moves everything back, the last move first, carrying the files' known digests. A file that
    // cannot go back stays where it is and is logged; the others still go back.
    void move_back();

private:
    App& m_app;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> m_moves;
    MoveFile m_mover;
};

}  // namespace morvathen
