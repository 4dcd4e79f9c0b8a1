#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/basics/error.hpp"

namespace morvathen::platform {

// Hands links and folders to the desktop; never waits for the program that opens them.
class Opener {
public:
    virtual ~Opener() = default;
    virtual Result<> open_url(const std::string& url) = 0;
    virtual Result<> open_folder(const std::filesystem::path& folder) = 0;
    // Opens a file manager window with the file selected.
    virtual Result<> show_file(const std::filesystem::path& file) = 0;
};

std::unique_ptr<Opener> make_desktop_opener();

}  // namespace morvathen::platform
