#pragma once
// One texture page that glyphs or generated sprites are packed into, kept on the CPU: RGBA for
// sprites, one byte of coverage a pixel for glyphs (white text, tinted when drawn). The page's
// pixels are its texture's own, so the renderer uploads them without another copy whenever the
// texture's version moves on.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class AtlasPage {
  public:
    using Format = Texture::Format;
    // Fixed: the page is `height` rows from the start. ToFit: it starts a few rows tall and grows in
    // steps of kRowStep rows, up to `height`, as blocks need room, so a page that is never filled
    // costs only the rows it holds (on the CPU and on the GPU). Growing keeps every block's pixels
    // where they were but changes the page's height, so texture coordinates made from height()
    // before an Allocate must be made again when height() has moved (SpriteAtlas does).
    enum class Growth { Fixed, ToFit };
    static constexpr int kRowStep = 32;
    AtlasPage(int width, int height, Format format = Format::Rgba8, Growth growth = Growth::Fixed);

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    // The most rows the page will ever have.
    int maxHeight() const { return maxHeight_; }
    Format format() const { return texture_->format(); }
    int bytesPerPixel() const { return texture_->bytesPerPixel(); }
    // Unique over the process, so a renderer can key its materials on it.
    int id() const { return id_; }
    uint32_t revision() const { return static_cast<uint32_t>(texture_->version()); }
    // Row-major from the top row, bytesPerPixel() a pixel (RGBA with straight alpha, or alpha).
    const std::vector<uint8_t>& pixels() const { return texture_->pixels(); }
    // The page as a texture to draw with: GL's first row (v = 0) is the page's top row, the
    // convention the UI mesh's texture coordinates use.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    struct Slot {
        int x, y;
    };
    // Finds room for a w x h block (shelf packing, 1 px apart so sampling never bleeds), or nullopt
    // when the page is full. A ToFit page grows here when the block needs rows it does not have.
    std::optional<Slot> Allocate(int w, int h);
    // Copies a w x h block in the page's format to (x, y).
    void Write(int x, int y, int w, int h, const uint8_t* block);
    uint8_t* pixel(int x, int y) {
        return &texture_->mutablePixels()[(static_cast<size_t>(y) * width() + x) * bytesPerPixel()];
    }

  private:
    std::shared_ptr<Texture> texture_;
    int id_;
    int maxHeight_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

}  // namespace engine
