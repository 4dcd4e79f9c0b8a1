#include "app/platform/packaged_install.hpp"

namespace morvathen::platform {

// The launcher's own installer put it there, per user: its updates replace it.
bool is_packaged_install(const std::filesystem::path&) {
    return false;
}

}  // namespace morvathen::platform
