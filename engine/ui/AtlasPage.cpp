/*
 * Packs rectangular blocks onto one texture, left to right along shelves that are stacked
 * downwards. Allocate reserves a place and Write then fills it; room once given out is not taken
 * back.
 */
#include "engine/ui/AtlasPage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace engine {

namespace {
// Atomic, so pages made on different threads still get different ids.
std::atomic<int> nextPageId{1};
}

AtlasPage::AtlasPage(int width, int height, Format format, Growth growth)
    : texture_(std::make_shared<Texture>(width, growth == Growth::ToFit ? std::min(height, kRowStep) : height,
                                         format)),
      id_(nextPageId++),
      maxHeight_(std::max(1, height)) {
    texture_->name = "UiAtlas" + std::to_string(id_);
}

std::optional<AtlasPage::Slot> AtlasPage::Allocate(int w, int h) {
    // The 2 is one pixel of margin on each side.
    if (w <= 0 || h <= 0 || w + 2 > width() || h + 2 > maxHeight_) return std::nullopt;
    if (shelfX_ + w + 1 > width()) {
        // The next shelf starts below the tallest block of this one.
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > maxHeight_) return std::nullopt;
    if (shelfY_ + h + 1 > height()) {
        // Rounds up to whole steps: a need of 40 rows gives 64, unless maxHeight_ is lower.
        const int rows = (shelfY_ + h + 1 + kRowStep - 1) / kRowStep * kRowStep;
        texture_->AddRows(std::min(rows, maxHeight_));
    }
    Slot s{shelfX_, shelfY_};
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return s;
}

void AtlasPage::Write(int x, int y, int w, int h, const uint8_t* block) {
    const size_t rowBytes = static_cast<size_t>(w) * bytesPerPixel();
    for (int row = 0; row < h; ++row)
        std::memcpy(pixel(x, y + row), block + row * rowBytes, rowBytes);
    texture_->Apply();
}

}  // namespace engine
