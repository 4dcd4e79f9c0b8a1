#include "app/jobs/download_steps.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "app/app.hpp"
#include "app/downloads/download.hpp"
#include "app/downloads/download_hooks.hpp"
#include "core/basics/sha256.hpp"
#include "core/basics/text.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/plan/managed_files.hpp"

namespace morvathen {

namespace {

namespace fs = std::filesystem;

// A complete download that an earlier play left when a later download of its plan failed.
bool already_fetched(const fs::path& path, const std::string& sha256) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return false;
    }
    const auto digest = sha256_file_hex(path);
    return digest && same_digest(*digest, sha256);
}

Result<> fetch(App& app, const DownloadJob& job) {
    if (already_fetched(job.destination, job.sha256)) {
        return {};
    }
    return download(app.site(), job, download_hooks(app));
}

Result<Fetched> fetch_patch(App& app, const fs::path& game, const Prefs& prefs,
                            const SiteData& site, const PlanStep& step, StepPlace place) {
    if (!site.manifest || !site.manifest->contains(step.name)) {
        return fail_coded("notPublished", step.name);
    }
    const PatchFeed& patch = site.manifest->at(step.name);
    const auto download_path = download_folder(game) / step.name;
    TRY_VOID(fetch(app, {.url = site.feed.patches_url + step.name,
                         .destination = download_path,
                         .size = patch.size,
                         .sha256 = patch.sha256,
                         .step = std::string(step_kind_text(step.kind)),
                         .name = step.name,
                         .index = place.index,
                         .count = place.count,
                         .limit = prefs.download_limit}));
    // An outdated copy in another letter case is replaced, not joined by a second one.
    return Fetched{download_path, archive_path(game, step.name), kept_archive_path(game, step.name),
                   patch.sha256};
}

Result<Fetched> fetch_file(App& app, const fs::path& game, const Prefs& prefs, const SiteData& site,
                           const PlanStep& step, StepPlace place) {
    const auto& files = site.feed.files;
    const auto file = std::ranges::find_if(files, [&](const ManagedFile& candidate) {
        return candidate.path == step.name && is_allowed(candidate, app.site().base);
    });
    if (file == files.end()) {
        return fail_coded("notPublished", step.name);
    }
    const auto target = managed_path(game, file->path);
    const auto kept = managed_path(kept_files_folder(game), file->path);
    if (!target || !kept) {
        return fail_coded("cannotWrite", step.name);
    }
    const auto download_path = download_folder(game) / ascii_lower(file->sha256);
    TRY_VOID(fetch(app, {.url = file->url,
                         .destination = download_path,
                         .size = file->size,
                         .sha256 = file->sha256,
                         .step = std::string(step_kind_text(step.kind)),
                         .name = step.name,
                         .index = place.index,
                         .count = place.count,
                         .limit = prefs.download_limit}));
    return Fetched{download_path, *target, *kept, file->sha256};
}

}  // namespace

Result<Fetched> fetch_step(App& app, const fs::path& game, const Prefs& prefs, const SiteData& site,
                           const PlanStep& step, StepPlace place) {
    if (step.kind == StepKind::patch) {
        return fetch_patch(app, game, prefs, site, step, place);
    }
    return fetch_file(app, game, prefs, site, step, place);
}

Result<> place_fetched(App& app, const PlanStep& step, const Fetched& fetched,
                       const MoveFile& move) {
    TRY_VOID(move(fetched.download, fetched.target), coded("cannotWrite", step.name));
    if (step.kind == StepKind::patch) {
        // Moved in place after its check: the next status need not read it again.
        app.state().digests().remember_verified(fetched.target, fetched.sha256);
    }
    std::error_code ignored;
    fs::remove(fetched.kept, ignored);
    return {};
}

}  // namespace morvathen
