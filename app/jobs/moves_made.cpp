#include "app/jobs/moves_made.hpp"

#include "app/app.hpp"
#include "app/platform/file_identity.hpp"
#include "app/platform/files.hpp"

namespace morvathen {

MovesMade::MovesMade(App& app)
    : m_app(app),
      m_mover(
          [this](const std::filesystem::path& from, const std::filesystem::path& to) -> Result<> {
              TRY_VOID(platform::move_file_durably(from, to));
              m_moves.emplace_back(from, to);
              return {};
          }) {}

void MovesMade::move_back() {
    while (!m_moves.empty()) {
        const auto [from, to] = std::move(m_moves.back());
        m_moves.pop_back();
        const auto before = platform::file_identity(to);
        if (auto moved = platform::move_file_durably(to, from); !moved) {
            m_app.log().write("cannot move back " + to.string() + ": " +
                              moved.error().chain_text());
            continue;
        }
        if (before) {
            m_app.state().digests().carry(to, *before, from);
        }
        m_app.log().write("moved back " + from.string());
    }
}

}  // namespace morvathen
