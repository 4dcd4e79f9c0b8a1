#pragma once

#include <filesystem>
#include <string>

namespace morvathen::duskglass {

// The locale the extraction tool reads: the first four-letter folder under `Data`, in byte
// order, that holds its `locale-<code>.MPQ`; "enUS" when there is none.
std::string setup_locale(const std::filesystem::path& game_dir);

}  // namespace morvathen::duskglass
