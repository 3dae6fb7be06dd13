/*
 * Emits one textured quad over the element's rectangle, corners mapped to pixels and the tint
 * taking the context's alpha.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Populate(UiMesh& mesh, const GraphicContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Affine2& m = ctx.toPixels;
    // The far edges are plain sums, so a negative width works: {1, 0, -1, 1} gives u0 = 1 and u1 =
    // 0.
    const float u0 = uvRect.x, v0 = uvRect.y, u1 = uvRect.x + uvRect.width, v1 = uvRect.y + uvRect.height;
    // Textures keep GL's rows, bottom first, so the rectangle's bottom edge samples v0.
    mesh.AddQuad(texture,
                 {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                  m.Apply({r.xMax(), r.yMin()})},
                 {Vector2{u0, v0}, Vector2{u0, v1}, Vector2{u1, v1}, Vector2{u1, v0}}, finalColor(ctx.alpha));
}

}  // namespace engine
