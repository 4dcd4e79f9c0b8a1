#include "app/platform/gpu.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_dir.hpp"

namespace morvathen::platform {
namespace {

TEST(GpuRenderNode, OnlyARenderNodeCounts) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        bool expected;
    };
    const Case cases[] = {
        {"empty folder", {}, false},
        {"display card only", {"card0"}, false},
        {"render node", {"card0", "renderD128"}, true},
        {"render node's link by path only", {"by-path/pci-0000:00:02.0-render"}, false},
    };
    test::TempDir none;
    EXPECT_FALSE(has_gpu_render_node(none / "dri")) << "a missing folder has none";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        for (const char* file : c.files) {
            folder.write(file, "");
        }
        EXPECT_EQ(has_gpu_render_node(folder.path()), c.expected);
    }
}

}  // namespace
}  // namespace morvathen::platform
