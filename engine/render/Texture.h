#pragma once
// An image that materials sample: RGBA8, or one byte of coverage a pixel (Alpha8, for glyphs) that
// samples as white with that alpha. Rows run bottom to top, as GL reads them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Texture {
  public:
    enum class Filter { Nearest, Bilinear };
    enum class Wrap { Clamp, Repeat };
    enum class Format { Rgba8, Alpha8 };

    Texture(int width, int height, const Color& fill = Color::white());
    // Cleared to transparent.
    Texture(int width, int height, Format format);
    virtual ~Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    // PNG, JPEG, ... through stb_image. A missing or damaged file logs an error and gives a magenta
    // 2x2 texture, so the fault shows on screen instead of stopping the game.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> White();
    // A round spot that fades to transparent at its rim: the default particle look.
    static std::shared_ptr<Texture> SoftCircle(int size = 64);

    std::string name;
    Filter filter = Filter::Bilinear;
    Wrap wrap = Wrap::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Alpha8 ? 1 : 4; }
    // An Alpha8 texture keeps only the alpha of `c`.
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    // Makes the image `height` rows tall, keeping every row where it is and clearing the new ones
    // (transparent); a height not above today's changes nothing. The GPU copy follows.
    void AddRows(int height);
    // Call after changing pixels so the GPU copy follows.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    mutable std::shared_ptr<void> gpu;
    mutable uint64_t gpuVersion = 0;

  private:
    int width_, height_;
    Format format_ = Format::Rgba8;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
