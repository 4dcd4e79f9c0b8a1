// morvathen-demo-release TEXTS OUT: the demo's release folder, which the build publishes with
// morvathen-publish. TEXTS holds what an operator writes by hand (feed.json, the mod's release
// notes); the archives and packages are made here. A file already as it should be is left alone.
#include <filesystem>
#include <iostream>

#include "core/basics/file_bytes.hpp"
#include "demo/release_files/demo_release.hpp"

namespace {

using namespace morvathen;
namespace fs = std::filesystem;

Result<> put(const fs::path& path, const std::string& bytes) {
    TRY(const auto present, read_file_bytes(path));
    if (present && *present == bytes) {
        return {};
    }
    TRY_VOID(create_folders(path.parent_path()));
    return write_file_bytes(path, bytes);
}

Result<> make_release(const fs::path& texts, const fs::path& out) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(texts, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file()) {
            TRY(const auto bytes, read_whole_file(it->path()));
            TRY_VOID(put(out / it->path().lexically_relative(texts), bytes));
        }
    }
    if (error) {
        return fail_system(error, "cannot read " + texts.string());
    }
    TRY(const auto made, demo::made_release_files());
    for (const auto& [path, bytes] : made) {
        TRY_VOID(put(out / path, bytes));
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: morvathen-demo-release TEXTS OUT" << std::endl;
        return 2;
    }
    if (auto made = make_release(argv[1], argv[2]); !made) {
        std::cerr << "morvathen-demo-release: " << made.error().chain_text() << std::endl;
        return 1;
    }
    return 0;
}
