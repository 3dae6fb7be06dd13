#pragma once
// One RGBA8 texture page that glyphs or generated sprites are packed into, kept on the CPU. The
// renderer uploads a page when its revision differs from the one it last uploaded.

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class AtlasPage {
  public:
    AtlasPage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Unique over the process, so a renderer can key its textures on it.
    int id() const { return id_; }
    uint32_t revision() const { return revision_; }
    // Row-major from the top row, 4 bytes a pixel (straight alpha).
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    struct Slot {
        int x, y;
    };
    // Finds room for a w x h block (shelf packing, 1 px apart so sampling never bleeds), or nullopt
    // when the page is full.
    std::optional<Slot> Allocate(int w, int h);
    // Copies a w x h RGBA block to (x, y).
    void Write(int x, int y, int w, int h, const uint8_t* rgba);
    uint8_t* pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

  private:
    int width_, height_, id_;
    uint32_t revision_ = 1;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace engine
