#pragma once
// Draws interface meshes on the CPU into an RGBA image: screenshots of the interface in headless
// runs (no GL context) and pixel checks in tests of what the player would see. Bilinear sampling,
// straight-alpha "over" blending, pixel centres at +0.5, as the GL overlay draws them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class UiRasterizer {
  public:
    UiRasterizer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    void Clear(Color c);
    void Draw(const UiMesh& mesh);
    // Every active root canvas, in sortOrder, at the current screen size.
    void DrawAllCanvases();

    // x, y from the bottom-left corner; outside the image reads as clear.
    Color PixelAt(int x, int y) const;
    // Rows from the top, 4 bytes a pixel.
    std::vector<uint8_t> ToRgba8() const;
    // Logs and returns false when the file cannot be written.
    bool WritePng(const std::string& path) const;

  private:
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiDrawCommand& cmd);
    int width_, height_;
    std::vector<Color> px_;  // rows from the bottom
};

}  // namespace engine
