#include "app/publish/site_writer.hpp"

#include "app/platform/files.hpp"
#include "core/basics/file_bytes.hpp"

namespace morvathen::publish {

namespace fs = std::filesystem;

namespace {

// True when the site already holds this copy: same size, then same digest.
bool holds_copy(const SiteOutput& output, const fs::path& target, const HashingReport& hashing) {
    std::error_code error;
    if (!fs::is_regular_file(target, error) || fs::file_size(target, error) != output.size ||
        error) {
        return false;
    }
    const auto facts = hash_file(target, output.path, hashing);
    return facts && facts->sha256 == output.sha256;
}

}  // namespace

Result<WriteSummary> write_site(const std::vector<SiteOutput>& outputs, const fs::path& site,
                                const HashingReport& hashing) {
    WriteSummary summary;
    for (const auto& output : outputs) {
        const fs::path target = site / fs::path(output.path);
        bool unchanged = false;
        if (output.document) {
            TRY(const auto present, read_file_bytes(target), "cannot read " + target.string());
            unchanged = present && *present == *output.document;
            if (!unchanged) {
                TRY_VOID(platform::replace_file_durably(target, *output.document),
                         "cannot write " + target.string());
            }
        } else {
            unchanged = holds_copy(output, target, hashing);
            if (!unchanged) {
                TRY_VOID(platform::copy_file_durably(output.source, target),
                         "cannot copy " + output.source.string() + " to " + target.string());
            }
        }
        ++(unchanged ? summary.unchanged : summary.written);
    }
    return summary;
}

}  // namespace morvathen::publish
