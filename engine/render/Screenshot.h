#pragma once
// PNG files of rendered frames.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
  public:
    // `rgba` holds width * height pixels, rows from the bottom up (as GL reads them); the file
    // has the top row first. Logs and returns false when the file cannot be written.
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace engine
