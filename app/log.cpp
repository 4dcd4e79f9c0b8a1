#include "app/log.hpp"

#include <chrono>
#include <fstream>
#include <string>

namespace morvathen {

void Log::write(std::string_view message) const {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::string line = std::to_string(seconds);
    line += ' ';
    line += message;
    line += '\n';
    std::ofstream file(m_path, std::ios::binary | std::ios::app);
    file.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace morvathen
