/*
 * Makes a texture with each side clamped to 1..kMaxSize, so 0 x 5000 becomes 1 x 4096, with
 * bilinear filtering and clamped edges.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, const Color& fill)
    : Texture(std::clamp(width, 1, kMaxSize), std::clamp(height, 1, kMaxSize), fill) {
    name = "RenderTexture";
    filter = Filter::Bilinear;
    wrap = Wrap::Clamp;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, const Color& fill) {
    return std::make_shared<RenderTexture>(width, height, fill);
}

}  // namespace engine
