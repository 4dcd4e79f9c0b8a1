#include "app/platform/gpu.hpp"

namespace morvathen::platform {

// Windows has no DRM render nodes: its web view finds the GPU through Direct3D by itself.
bool has_gpu_render_node(const std::filesystem::path&) {
    return false;
}

}  // namespace morvathen::platform
