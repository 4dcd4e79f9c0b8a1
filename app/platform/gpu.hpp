#pragma once

#include <filesystem>

namespace morvathen::platform {

// Whether this process may use a GPU through a DRM render node ("renderD…" in `dri_folder`,
// opened for reading and writing). Without one, Mesa's GL is a software rasterizer.
bool has_gpu_render_node(const std::filesystem::path& dri_folder = "/dev/dri");

}  // namespace morvathen::platform
