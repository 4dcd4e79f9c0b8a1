#include "app/platform/c_file.hpp"

#include <string>

namespace morvathen::platform {

std::FILE* open_c_file(const std::filesystem::path& path, const char* mode) {
    const std::string narrow(mode);
    return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
}

}  // namespace morvathen::platform
