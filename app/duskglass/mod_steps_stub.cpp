#include "app/duskglass/mod_steps.hpp"

namespace morvathen {

// Stand-ins until the mod's install arrives: a planned mod step cannot run yet.
Result<bool> run_duskglass_step(App&, const std::filesystem::path&, std::uint32_t, std::uint32_t) {
    return fail_message("the Duskglass install is not available in this build");
}

Result<> run_setup_step(App&, const std::filesystem::path&, std::uint32_t, std::uint32_t) {
    return fail_message("the Duskglass setup is not available in this build");
}

}  // namespace morvathen
