#include "engine/ui/AtlasPage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace engine {

namespace {
std::atomic<int> nextPageId{1};
}

AtlasPage::AtlasPage(int width, int height, Format format)
    : texture_(std::make_shared<Texture>(width, height, format)), id_(nextPageId++) {
    texture_->name = "UiAtlas" + std::to_string(id_);
}

std::optional<AtlasPage::Slot> AtlasPage::Allocate(int w, int h) {
    if (w <= 0 || h <= 0 || w + 2 > width() || h + 2 > height()) return std::nullopt;
    if (shelfX_ + w + 1 > width()) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > height()) return std::nullopt;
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
