#pragma once
// A text label in the world (floating coin amounts, names over boats): the text rastered once per
// change and drawn on a quad in the object's xy plane facing -z, with "Wakeflip/Sprite".

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextMesh : public Renderer {
  public:
    TextMesh();

    std::string text;  // UTF-8; '\n' starts a new line
    Color color = Color::white();
    float characterSize = 1.0f;  // world units per line of text
    int fontSize = 64;           // raster size in pixels per line: sharper, but more memory
    TextAnchor anchor = TextAnchor::MiddleCenter;

    // Size of the label in world units (0 when empty or no font).
    Vector2 size() const { return size_; }
    Bounds bounds() const override;
    bool Prepare(const Camera& camera, RenderDraw& out) override;
    // Rasters now if the text changed; Prepare does it on its own.
    void Refresh();

  private:
    Mesh mesh_;
    std::shared_ptr<Texture> texture_;
    std::string builtText_;
    int builtFontSize_ = 0;
    float builtCharSize_ = 0;
    TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
    Color builtColor_;
    Vector2 size_;
};

}  // namespace engine
