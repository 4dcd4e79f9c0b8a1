#include "app/downloads/download_hooks.hpp"

#include "app/app.hpp"

namespace morvathen {

DownloadHooks download_hooks(App& app) {
    return {.paused = [&app] { return app.state().paused.load(); },
            .progress =
                [&app](const Progress& progress) {
                    app.events().emit("progress", write_record(progress));
                },
            .verified =
                [&app](const std::filesystem::path& file, const std::string& sha256) {
                    app.state().digests().remember_verified(file, sha256);
                }};
}

}  // namespace morvathen
