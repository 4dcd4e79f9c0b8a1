#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// Overwrites bytes of an existing file at an offset and flushes them to disk; the file keeps
// its length otherwise. A file held open by another program fails as "in use".
Result<> write_in_place(const std::filesystem::path& file, std::uint64_t offset,
                        std::span<const std::uint8_t> bytes);

}  // namespace morvathen::platform
