/*
 * Holds an image in memory as tightly packed rows and offers ways to make, read and change it.
 * Pixel writes touch only this copy; Apply raises the version, which is how the GPU side learns
 * that it is behind. A new texture starts at version 1 against a gpuVersion of 0, so it needs no
 * Apply before its first use.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Clamping first keeps the rounded value in 0..255, so the cast cannot wrap: 0.5 gives 128, and
// 1.7 gives 255.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel to clamp to in GetPixel: 0 x 5 is stored
// as 1 x 5, 20 bytes. The buffer size reads width_ and height_, so they must stay declared before
// pixels_.
Texture::Texture(int width, int height, const Color& fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
    // Converted once: a large texture made in a frame (a render texture) must not pay per pixel.
    const uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(texel, texel + 4, pixels_.begin() + static_cast<long>(i));
}

Texture::Texture(int width, int height, Format format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      pixels_(static_cast<size_t>(width_) * height_ * (format == Format::Alpha8 ? 1 : 4), 0) {}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // stb_image puts the top row first by default; flipping makes row 0 the bottom one, as the
    // rest of the class expects.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds, which the copy of w * h * 4 bytes below
    // depends on; n receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot read \"", path, "\" (", stbi_failure_reason(),
                   "); using a magenta stand-in");
        auto t = std::make_shared<Texture>(2, 2, Color(1, 0, 1, 1));
        t->name = path;
        return t;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, t->pixels_.begin());
    stbi_image_free(data);
    t->name = path;
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    // Made on the first call and shared by all callers, so a change to its pixels would show
    // wherever it is used.
    static std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1);
        t->name = "white";
        return t;
    }();
    return white;
}

std::shared_ptr<Texture> Texture::SoftCircle(int size) {
    size = std::clamp(size, 4, 1024);
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    t->name = "soft circle";
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // Distance from the centre is 0 in the middle and 1 at the rim, and the smoothstep
            // below eases both ends. At size 4, pixel (1, 1) has dx = dy = -0.25, a = 0.646 and
            // alpha 0.713; pixel (0, 0) lies outside and gets 0. The NO_TEX branch of the fragment
            // shader uses the same formula, so change both together.
            float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            t->SetPixel(x, y, Color(1, 1, 1, a * a * (3.0f - 2.0f * a)));
        }
    return t;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Writes outside the image are dropped, while GetPixel clamps to the nearest edge pixel
    // instead.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (format_ == Format::Alpha8) {
        pixels_[static_cast<size_t>(y) * width_ + x] = ToByte(c.a);
        return;
    }
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::AddRows(int height) {
    if (height <= height_) return;
    // The width stays the same and rows start at the bottom, so new rows go at the end of the
    // buffer and old offsets hold. Growing may move the storage: references to single bytes taken
    // earlier do not survive.
    pixels_.resize(static_cast<size_t>(width_) * height * bytesPerPixel(), 0);
    height_ = height;
    Apply();
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    if (format_ == Format::Alpha8) return Color::FromBytes(255, 255, 255, pixels_[static_cast<size_t>(y) * width_ + x]);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
