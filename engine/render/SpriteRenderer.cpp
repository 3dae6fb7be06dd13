/*
 * Turns a sprite's public fields into a four-corner quad and hands it to the renderer. Prepare
 * compares the fields with the built copies and calls Rebuild only on a difference, so callers set
 * fields freely and need no call of their own. The texture is tracked apart from the quad, because
 * a new picture changes the material but no vertex.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

SpriteRenderer::SpriteRenderer() {
    setSharedMaterial(Material::Create("Wakeflip/Sprite"));
    mesh_.name = "sprite";
}

void SpriteRenderer::Rebuild() {
    float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    // Flipping swaps texture coordinates and leaves the corners alone, so the triangles keep their
    // winding and still face -z.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    mesh_.vertices = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    mesh_.normals.assign(4, Vector3::back());
    mesh_.colors.assign(4, color);
    mesh_.uv = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    mesh_.indices = {0, 1, 2, 0, 2, 3};
    mesh_.Apply();
    builtColor_ = color;
    builtSize_ = size;
    builtPivot_ = pivot;
    builtFlipX_ = flipX;
    builtFlipY_ = flipY;
    built_ = true;
}

// Works from the fields, not the mesh, so it is right even before the first Prepare. Size (2, 1)
// with pivot (0, 0) spans x 0..2 and y 0..1.
Bounds SpriteRenderer::bounds() const {
    Bounds local = Bounds::FromMinMax({-pivot.x * size.x, -pivot.y * size.y, 0},
                                      {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y, 0});
    return local.Transformed(transform().localToWorldMatrix());
}

bool SpriteRenderer::Prepare(const Camera&, RenderDraw& out) {
    if (!built_ || !(builtColor_ == color) || !(builtSize_ == size) || !(builtPivot_ == pivot) ||
        builtFlipX_ != flipX || builtFlipY_ != flipY)
        Rebuild();
    // The sprite rides on this renderer's own material, so sprites can share one material asset.
    if (sprite.get() != builtSprite_) {
        if (Material* m = material()) m->setMainTexture(sprite);
        builtSprite_ = sprite.get();
    }
    // The draw borrows this renderer's mesh, which has to outlive it.
    out.mesh = &mesh_;
    out.model = transform().localToWorldMatrix();
    out.worldBounds = mesh_.bounds().Transformed(out.model);
    return true;
}

}  // namespace engine
