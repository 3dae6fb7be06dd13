/*
 * Turns a rectangle into textured, coloured quads: one for a stretched picture, up to nine for a
 * sliced one. SetSprite picks the sprite and the drawing type. Populate combines them with the
 * fill, tint and gradient and works out positions in the graphic's own space, then Quad takes each
 * piece to screen pixels and shades its corners through Shade.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::string_view name) {
    sprite = SpriteAtlas::Get().Find(name);
    type = sprite->border[0] > 0 ? ImageType::Sliced : ImageType::Simple;
}

namespace {
// The colour at a height of the rectangle: one colour, or the blend from bottom to top.
struct Shade {
    Color top, bottom;
    float y0 = 0, height = 1;
    Color At(float y) const {
        // The floor on height keeps a flat rectangle from dividing by zero. With y0 = 0 and height
        // = 40, y = 10 gives 0.25, a quarter of the way from bottom to top.
        return Color::LerpUnclamped(bottom, top, Mathf::Clamp01((y - y0) / std::max(height, 1e-4f)));
    }
};

void Quad(UiMesh& mesh, const GraphicContext& ctx, const AtlasPage* page, float x0, float y0, float x1,
          float y1, float u0, float v0, float u1, float v1, const Shade& c) {
    // Slices squeezed to nothing, such as the middle column when the corners meet, add no quad.
    if (x1 <= x0 || y1 <= y0) return;
    const Affine2& m = ctx.toPixels;
    Color lo = c.At(y0), hi = c.At(y1);
    // v grows downwards on the page while y grows upwards on screen.
    mesh.AddQuad(page, {m.Apply({x0, y0}), m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0})},
                 {Vector2{u0, v1}, Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}},
                 std::array<Color, 4>{lo, hi, hi, lo});
}
}  // namespace

void Image::Populate(UiMesh& mesh, const GraphicContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Sprite* s = sprite ? sprite : SpriteAtlas::Get().white();
    Rect r = rt->rect();
    Color top = finalColor(ctx.alpha), bottom = top;
    if (gradient) {
        bottom = gradientBottom * tint;
        bottom.a *= ctx.alpha;
    }
    Shade c{top, bottom, r.y, r.height};
    float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0.0f) return;
    const Rect& uv = s->uv;

    if (type == ImageType::Sliced && s->border[0] + s->border[2] > 0) {
        // Fill narrows the rectangle before slicing, so a half-full bar 200 wide is sliced as one
        // 100 wide and keeps its right-hand corners.
        float w = r.width * fill, h = r.height;
        float bl = s->border[0], bb = s->border[1], br = s->border[2], bt = s->border[3];
        // Borders shrink together when the rectangle is smaller than the corners.
        float kx = std::min(1.0f, w / std::max(bl + br, 1e-3f)),
              ky = std::min(1.0f, h / std::max(bb + bt, 1e-3f));
        // One factor for both axes keeps the corners' proportions: left and right borders of 20 in
        // a width of 20, with height to spare, give 0.5 and are drawn 10 wide.
        float k = std::min(kx, ky);
        float xs[4] = {r.x, r.x + bl * k, r.x + w - br * k, r.x + w};
        float ys[4] = {r.y, r.y + bb * k, r.y + h - bt * k, r.y + h};
        float us[4] = {uv.x, uv.x + bl / s->size.x * uv.width, uv.x + uv.width - br / s->size.x * uv.width,
                       uv.x + uv.width};
        // Rows of v run from the sprite's top (small v) to its bottom.
        float vs[4] = {uv.y + uv.height, uv.y + uv.height - bb / s->size.y * uv.height,
                       uv.y + bt / s->size.y * uv.height, uv.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                Quad(mesh, ctx, s->page, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1],
                     vs[j], c);
        return;
    }

    float x0 = r.x, y0 = r.y, w = r.width, h = r.height;
    if (preserveAspect && s->size.x > 0 && s->size.y > 0) {
        float k = std::min(w / s->size.x, h / s->size.y);
        float sw = s->size.x * k, sh = s->size.y * k;
        x0 += (w - sw) * 0.5f;
        y0 += (h - sh) * 0.5f;
        w = sw;
        h = sh;
    }
    // Cutting uv by the same fraction as the width crops the picture instead of squashing it.
    Quad(mesh, ctx, s->page, x0, y0, x0 + w * fill, y0 + h, uv.x, uv.y, uv.x + uv.width * fill,
         uv.y + uv.height, c);
}

}  // namespace engine
