#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/basics/error.hpp"
#include "core/update/minisign_signing.hpp"

namespace morvathen::publish {

// Told how far the hashing of a source file (its path below the release folder) has come.
using HashingReport =
    std::function<void(std::string_view name, std::uint64_t done, std::uint64_t total)>;

struct BuildOptions {
    std::string base;  // the site's address, "https://host[:port]"
    // Signs the launcher's packages; without it a release folder with packages is refused.
    std::optional<update::MinisignSecretKey> key;
    // Reads a mod package as the launcher would install it; empty: not read.
    std::function<Result<>(const std::filesystem::path& package)> check_mod_package;
    // Reads a launcher package of a system as the launcher's updater would; empty: not read.
    std::function<Result<>(std::string_view platform, const std::filesystem::path& package)>
        check_launcher_package;
    HashingReport hashing;
};

// One file of the site to be, at its site path: a document made here, or a copy of a file of the
// release folder with its digest and size.
struct SiteOutput {
    std::string path;
    std::optional<std::string> document;
    std::filesystem::path source;
    std::string sha256;
    std::uint64_t size = 0;
};

// Every file of the site that the release folder `source` makes, each refusal naming the file of
// `source` it comes from and why the launcher would not take it. `site` is only read: its
// manifest keeps an archive's version while the archive has not changed.
Result<std::vector<SiteOutput>> plan_site(const std::filesystem::path& source,
                                          const std::filesystem::path& site,
                                          const BuildOptions& options);

// The digest and size of a file, read in large blocks, reporting as it goes.
struct FileFacts {
    std::string sha256;
    std::uint64_t size = 0;
};
Result<FileFacts> hash_file(const std::filesystem::path& path, std::string_view name,
                            const HashingReport& report);

}  // namespace morvathen::publish
