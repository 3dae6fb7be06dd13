#include "engine/ui/AtlasPage.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
std::atomic<int> nextPageId{1};
}

AtlasPage::AtlasPage(int width, int height)
    : width_(width),
      height_(height),
      id_(nextPageId++),
      pixels_(static_cast<size_t>(width) * height * 4, 0) {}

std::optional<AtlasPage::Slot> AtlasPage::Allocate(int w, int h) {
    if (w <= 0 || h <= 0 || w + 2 > width_ || h + 2 > height_) return std::nullopt;
    if (shelfX_ + w + 1 > width_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > height_) return std::nullopt;
    Slot s{shelfX_, shelfY_};
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return s;
}

void AtlasPage::Write(int x, int y, int w, int h, const uint8_t* rgba) {
    for (int row = 0; row < h; ++row)
        std::memcpy(pixel(x, y + row), rgba + static_cast<size_t>(row) * w * 4, static_cast<size_t>(w) * 4);
    ++revision_;
}

}  // namespace engine
