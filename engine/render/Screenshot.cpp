/*
 * Checks the pixel buffer, turns its rows upside down and writes it as an RGBA PNG, logging the
 * outcome.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool Screenshot::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // 540 x 960 needs 2,073,600 bytes; a larger buffer passes and its surplus is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("Screenshot: no image to write to \"", path, "\" (", width, "x", height, ")");
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * height);
    // With three rows, output row 0 comes from input row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[row * y], &rgba[row * (height - 1 - y)], row);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("Screenshot: cannot write \"", path, "\"");
        return false;
    }
    Log::Info("Screenshot: wrote ", width, "x", height, " to \"", path, "\"");
    return true;
}

}  // namespace engine
