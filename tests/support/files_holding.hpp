#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace morvathen::test {

// Every regular file below `folder` whose bytes contain `text`.
inline std::vector<std::filesystem::path> files_holding(const std::filesystem::path& folder,
                                                        std::string_view text) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos) {
            found.push_back(it->path());
        }
    }
    return found;
}

}  // namespace morvathen::test
