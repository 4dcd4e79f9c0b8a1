#include "app/publish/mod_package_check.hpp"

#include "app/duskglass/package_reader.hpp"

namespace morvathen::publish {

Result<> check_mod_package(const std::filesystem::path& package) {
    auto entries = duskglass::read_package_file(package);
    if (!entries) {
        const auto* coded = entries.error().first_coded();
        const std::string why =
            coded ? coded->message + (coded->detail.empty() ? "" : " " + coded->detail)
                  : entries.error().chain_text();
        return fail_message("the launcher would not install it: " + why);
    }
    return {};
}

}  // namespace morvathen::publish
