#pragma once

#include <filesystem>

#include "core/update/update_attempt.hpp"

namespace morvathen {

// The record of the launcher's own updates in its data folder.
std::filesystem::path update_attempt_path(const std::filesystem::path& data_folder);

// The record as the file holds it; an empty one when there is none or it cannot be read (at
// worst a version that failed is offered once more).
update::UpdateAttempt load_update_attempt(const std::filesystem::path& path);

// Replaces the record so that a power cut leaves the old or the new one.
Result<> save_update_attempt(const std::filesystem::path& path,
                             const update::UpdateAttempt& attempt);

}  // namespace morvathen
