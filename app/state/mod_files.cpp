#include "app/state/mod_files.hpp"

#include <algorithm>
#include <utility>

#include "app/platform/files.hpp"
#include "core/basics/any_case_path.hpp"
#include "core/basics/text.hpp"
#include "core/duskglass/mod_paths.hpp"
#include "core/duskglass/text_file.hpp"

namespace morvathen {

namespace fs = std::filesystem;

namespace {

// One spelling of a folder, so that "game/" and "game" are one folder.
fs::path folder_key(const fs::path& folder) {
    fs::path key = folder.lexically_normal();
    if (!key.has_filename() && key.has_relative_path()) {
        key = key.parent_path();
    }
    return key;
}

}  // namespace

ModFiles::Hold::Hold(Hold&& other) noexcept : m_files(std::exchange(other.m_files, nullptr)) {}

ModFiles::Hold::~Hold() {
    (void)release();
}

Result<> ModFiles::Hold::release() {
    if (m_files == nullptr) {
        return {};
    }
    return std::exchange(m_files, nullptr)->let_go();
}

ModFiles::Hold ModFiles::hold(const fs::path& game_dir) {
    std::unique_lock lock(m_mutex);
    m_free.wait(lock, [this] { return !m_held; });
    m_held = folder_key(game_dir);
    return Hold(*this);
}

Result<> ModFiles::let_go() {
    std::lock_guard lock(m_mutex);
    Result<> outcome;
    if (!m_pending.empty()) {
        outcome = duskglass::set_values(*m_held, m_pending, platform::replace_file_durably);
        m_pending.clear();
    }
    m_held.reset();
    m_free.notify_all();
    return outcome;
}

Result<duskglass::SettingPairs> ModFiles::set_values(const fs::path& game_dir,
                                                     const duskglass::SettingPairs& pairs) {
    std::lock_guard lock(m_mutex);
    if (m_held != folder_key(game_dir)) {
        TRY_VOID(duskglass::set_values(game_dir, pairs, platform::replace_file_durably));
        return duskglass::SettingPairs{};
    }
    // Refused now as it would be when set, rather than lost at the job's end.
    TRY_VOID(duskglass::check_setting_pairs(pairs));
    if (auto text = duskglass::read_file_bytes(path_any_case(game_dir, duskglass::k_settings_file));
        !text) {
        return fail(std::move(text.error())
                        .context("cannot read " + std::string(duskglass::k_settings_file)));
    }
    for (const auto& pair : pairs) {
        std::erase_if(m_pending, [&](const auto& waiting) {
            return ascii_lower(waiting.first) == ascii_lower(pair.first);
        });
        m_pending.push_back(pair);
    }
    return m_pending;
}

}  // namespace morvathen
