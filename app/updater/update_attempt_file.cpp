#include "app/updater/update_attempt_file.hpp"

#include "app/platform/files.hpp"
#include "core/basics/file_bytes.hpp"

namespace morvathen {

std::filesystem::path update_attempt_path(const std::filesystem::path& data_folder) {
    return data_folder / "launcher-update.json";
}

update::UpdateAttempt load_update_attempt(const std::filesystem::path& path) {
    const auto text = read_file_bytes(path);
    if (!text || !*text) {
        return {};
    }
    return read_record_text<update::UpdateAttempt>(**text).value_or(update::UpdateAttempt{});
}

Result<> save_update_attempt(const std::filesystem::path& path,
                             const update::UpdateAttempt& attempt) {
    return platform::replace_file_durably(path, dump_pretty(write_record(attempt)));
}

}  // namespace morvathen
