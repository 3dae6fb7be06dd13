#pragma once
// The game's typeface (Noto Sans CJK SC, found through fontconfig, so Chinese shows) rastered with
// FreeType. Works without a window: text meshes are built headless too.

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class Font {
  public:
    // The shared font at this pixel size (8..512); null, logged once, when no font file is found.
    static std::shared_ptr<Font> Default(int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return size_; }
    int lineHeight() const;
    // White text on transparent, one line per '\n'. Null for empty text or a render failure.
    std::shared_ptr<Texture> Render(const std::string& utf8) const;

    // The font file and face index in use ("" when none).
    static std::string FontFile(int* faceIndex = nullptr);

  private:
    Font(void* ttf, int size) : ttf_(ttf), size_(size) {}
    void* ttf_;
    int size_;
};

}  // namespace engine
