#include "app/publish/launcher_package_check.hpp"

#include <string>
#include <vector>

#include "app/updater/archive_updater.hpp"
#include "app/updater/package_archive.hpp"
#include "core/basics/file_bytes.hpp"
#include "core/update/package_program.hpp"

namespace morvathen::publish {

Result<> check_launcher_package(std::string_view platform, const std::filesystem::path& package) {
    if (platform != k_archive_platform_key) {
        return {};
    }
    TRY(const auto bytes, read_whole_file(package), "cannot read it");
    const auto refused = [](const Error& error) {
        return fail_message("the launcher would not install it: " + error.chain_text());
    };
    auto files = read_release_archive(bytes);
    if (!files) {
        return refused(files.error());
    }
    std::vector<std::string> names;
    for (const auto& file : *files) {
        names.push_back(file.name);
    }
    if (auto holds = update::check_holds_program(names, k_archive_program); !holds) {
        return refused(holds.error());
    }
    return {};
}

}  // namespace morvathen::publish
