/*
 * Keeps a textured quad in step with a label's text, font size, scale, anchor and colour. Prepare
 * calls Refresh, which returns at once if nothing changed, rasters again only for a new text or
 * font size, and otherwise just rebuilds the quad around the texture it has. Without a texture the
 * mesh stays empty and Prepare reports nothing to draw.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"

namespace engine {

TextMesh::TextMesh() {
    setSharedMaterial(Material::Create("Wakeflip/Sprite"));
    mesh_.name = "text";
}

void TextMesh::Refresh() {
    // A non-empty text without a texture never counts as up to date, so a font that failed is
    // tried again on the next call.
    if (text == builtText_ && fontSize == builtFontSize_ && characterSize == builtCharSize_ &&
        anchor == builtAnchor_ && color == builtColor_ && (texture_ || text.empty()))
        return;
    // Has to be worked out before the built copies are overwritten below, or no change would be
    // seen.
    const bool rerender = text != builtText_ || fontSize != builtFontSize_ || !texture_;
    builtText_ = text;
    builtFontSize_ = fontSize;
    builtCharSize_ = characterSize;
    builtAnchor_ = anchor;
    builtColor_ = color;
    if (rerender) {
        std::shared_ptr<Font> font = Font::Default(fontSize);
        texture_ = font ? font->Render(text) : nullptr;
        if (texture_) {
            if (Material* m = material()) m->setMainTexture(texture_);
        }
    }
    mesh_.Clear();
    size_ = {};
    if (!texture_) return;
    std::shared_ptr<Font> font = Font::Default(fontSize);
    // One line of text is characterSize units tall: with characterSize 1 and a line height of 80,
    // a 200x160 texture becomes 2.5 x 2 units.
    float perPixel = characterSize / static_cast<float>(font ? font->lineHeight() : fontSize);
    size_ = {static_cast<float>(texture_->width()) * perPixel,
             static_cast<float>(texture_->height()) * perPixel};
    int a = static_cast<int>(anchor);
    // Relies on TextAnchor's order, three columns by three rows from the top. MiddleRight is 5,
    // giving ax = 1 and ay = 0.5, so a 4x2 label spans x -4..0 and y -1..1.
    float ax = (a % 3) * 0.5f, ay = 1.0f - (a / 3) * 0.5f;  // 0 left/bottom .. 1 right/top
    float x0 = -ax * size_.x, x1 = x0 + size_.x, y0 = -ay * size_.y, y1 = y0 + size_.y;
    mesh_.vertices = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    mesh_.normals.assign(4, Vector3::back());
    mesh_.colors.assign(4, color);
    mesh_.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh_.indices = {0, 1, 2, 0, 2, 3};
    mesh_.Apply();
}

// Uses the mesh of the last Refresh, so a changed text counts only once Refresh or Prepare has
// run.
Bounds TextMesh::bounds() const {
    return mesh_.bounds().Transformed(transform().localToWorldMatrix());
}

bool TextMesh::Prepare(const Camera&, RenderDraw& out) {
    Refresh();
    if (mesh_.indices.empty()) return false;
    out.mesh = &mesh_;
    out.model = transform().localToWorldMatrix();
    out.worldBounds = mesh_.bounds().Transformed(out.model);
    return true;
}

}  // namespace engine
