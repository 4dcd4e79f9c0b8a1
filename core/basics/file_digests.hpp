#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvathen {

// Where the checks against the published digests get a file's SHA-256 (lower-case hexadecimal): hashed on every
// call, or known from an earlier call while the file has not changed.
class FileDigests {
public:
    virtual ~FileDigests() = default;
    // The digest of a regular file; nothing when it cannot be read.
    virtual std::optional<std::string> sha256(const std::filesystem::path& path) = 0;
};

// Hashes the whole file at every call.
class HashedDigests final : public FileDigests {
public:
    std::optional<std::string> sha256(const std::filesystem::path& path) override;
};

}  // namespace morvathen
