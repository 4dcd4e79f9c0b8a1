#include "core/plan/patch_plan.hpp"

#include <algorithm>
#include <set>

#include "core/basics/file_bytes.hpp"
#include "core/basics/file_name.hpp"
#include "core/game_folder/game_layout.hpp"
#include "core/game_folder/realm_files.hpp"
#include "core/plan/published_check.hpp"
#include "core/plan/managed_files.hpp"
#include "core/plan/realms.hpp"

namespace morvathen {

namespace {

// Only plain names: each is joined onto the data and keeping folders.
std::set<std::string> archive_names(const LauncherFeed& feed) {
    std::set<std::string> names;
    for (const auto& realm : feed.realms) {
        for (const auto& name : realm.patches) {
            if (is_plain_file_name(name)) {
                names.insert(name);
            }
        }
    }
    return names;
}

std::vector<std::string> ignored_names(const LauncherFeed& feed,
                                       const std::optional<PatchManifest>& manifest) {
    std::set<std::string> notes;
    const auto note = [&](std::string_view what, const std::string& name) {
        if (!is_plain_file_name(name)) {
            notes.insert(std::string(what) + " " + dump_compact(Json(name)) +
                         " ignored: not a plain file name");
        }
    };
    for (const auto& realm : feed.realms) {
        for (const auto& name : realm.patches) {
            note("archive", name);
        }
    }
    if (manifest) {
        for (const auto& [name, listed] : *manifest) {
            note("manifest entry", name);
        }
    }
    return {notes.begin(), notes.end()};
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

PlanStep move_step(StepKind kind, std::string name) {
    return {
        .kind = kind, .name = std::move(name), .size = 0, .from = std::nullopt, .to = std::nullopt};
}

void plan_archives(const PlanInput& input, const RealmDef& realm, PublishedCheck& published,
                   std::vector<PlanStep>& steps) {
    for (const auto& name : archive_names(input.feed)) {
        const auto active = archive_path(input.game_dir, name);
        if (!contains(realm.patches, name)) {
            // A folder of that name is the player's, never an archive to set aside.
            if (is_regular_file_quietly(active)) {
                steps.push_back(move_step(StepKind::patch_aside, name));
            }
            continue;
        }
        const bool usable =
            is_regular_file_quietly(active) && (!input.manifest || published.archive(active, name));
        if (usable) {
            continue;
        }
        const auto kept = kept_archive_path(input.game_dir, name);
        if (exists_quietly(kept) && published.archive(kept, name)) {
            steps.push_back(move_step(StepKind::patch_back, name));
        } else if (input.manifest) {
            if (const auto listed = input.manifest->find(name); listed != input.manifest->end()) {
                steps.push_back({.kind = StepKind::patch,
                                 .name = name,
                                 .size = listed->second.size,
                                 .from = std::nullopt,
                                 .to = listed->second.version});
            }
        }
    }
}

void plan_files(const PlanInput& input, const RealmDef& realm, PublishedCheck& published,
                std::vector<PlanStep>& steps) {
    const bool mod_wanted = input.prefs.duskglass && input.mod.present;
    for (const auto& file : input.feed.files) {
        if (!is_allowed(file, input.site_base)) {
            continue;
        }
        const auto target = managed_path(input.game_dir, file.path);
        const auto kept = managed_path(kept_files_folder(input.game_dir), file.path);
        if (!target || !kept) {
            continue;
        }
        if (is_wanted(file, realm.id, mod_wanted)) {
            if (published.managed(*target, file)) {
                continue;
            }
            if (published.managed(*kept, file)) {
                steps.push_back(move_step(StepKind::file_back, file.path));
            } else {
                steps.push_back({.kind = StepKind::file,
                                 .name = file.path,
                                 .size = file.size,
                                 .from = std::nullopt,
                                 .to = file.version});
            }
        } else if (!file.realms.empty() && is_regular_file_quietly(*target)) {
            // A file unwanted only because of the mod stays where it is.
            const bool other_realm = !contains(file.realms, realm.id);
            if (other_realm) {
                steps.push_back(move_step(StepKind::file_aside, file.path));
            }
        }
    }
}

std::vector<PatchStatus> patch_statuses(const PlanInput& input, PublishedCheck& published) {
    std::vector<PatchStatus> statuses;
    for (const auto& name : archive_names(input.feed)) {
        PatchStatus status{.name = name};
        for (const auto& realm : input.feed.realms) {
            if (contains(realm.patches, name)) {
                status.realms.push_back(realm.name);
            }
        }
        if (input.manifest) {
            if (const auto listed = input.manifest->find(name); listed != input.manifest->end()) {
                status.version = listed->second.version;
                status.size = listed->second.size;
            }
        }
        // Only a regular file is an archive: a folder of that name is no copy of it.
        const auto active = archive_path(input.game_dir, name);
        const auto kept = kept_archive_path(input.game_dir, name);
        if (is_regular_file_quietly(active)) {
            status.state =
                !input.manifest || published.archive(active, name) ? "active" : "outdated";
        } else if (is_regular_file_quietly(kept)) {
            status.state = !input.manifest || published.archive(kept, name) ? "aside" : "outdated";
        } else {
            status.state = "missing";
        }
        statuses.push_back(std::move(status));
    }
    return statuses;
}

}  // namespace

Plan build_plan(const PlanInput& input) {
    const auto visible = visible_realms(input.feed, input.prefs);
    Plan plan{.realm = current_realm(visible, input.prefs)};
    plan.ignored = ignored_names(input.feed, input.manifest);
    if (!input.check.ok) {
        return plan;
    }
    PublishedCheck published(input.manifest, input.digests);
    if (plan.realm.manage_patches) {
        plan_archives(input, plan.realm, published, plan.steps);
    }
    plan_files(input, plan.realm, published, plan.steps);
    if (input.check.locale &&
        !is_realm_set(input.game_dir, *input.check.locale, input.feed.realmlist, plan.realm.name)) {
        plan.steps.push_back(move_step(StepKind::realmlist, plan.realm.name));
    }
    plan.steps.insert(plan.steps.end(), input.mod.steps.begin(), input.mod.steps.end());
    plan.patches = patch_statuses(input, published);
    return plan;
}

}  // namespace morvathen
