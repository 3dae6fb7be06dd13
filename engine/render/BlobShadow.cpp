/*
 * Builds a flat quad under the object each time a draw is prepared. Strength turns height above
 * the surface into a 0..1 factor, which Prepare uses to skip, shrink and fade the quad. The draw
 * borrows the mesh by pointer, so this component must outlive it.
 */
#include "engine/render/BlobShadow.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

BlobShadow::BlobShadow() {
    setSharedMaterial(Material::Create("Wakeflip/Shadow", Color(0, 0, 0, 1)));
    mesh_.name = "blob shadow";
}

float BlobShadow::Strength() const {
    float h = transform().position().y - surfaceHeight;
    if (h < -1.0f) return 0.0f;  // under water: nothing to land on
    return 1.0f - Mathf::Clamp01(h / std::max(0.01f, maxHeight));
}

Bounds BlobShadow::bounds() const {
    Vector3 p = transform().position();
    float r = std::max(size.x, size.y) * 0.5f;
    return {{p.x, surfaceHeight, p.z}, {r, 0.01f, r}};
}

bool BlobShadow::Prepare(const Camera&, RenderDraw& out) {
    float s = Strength();
    if (s <= 0.0f) return false;
    Vector3 p = transform().position();
    Vector3 fwd = transform().forward();
    fwd.y = 0.0f;
    // Looking straight up or down leaves no heading to normalize, so world forward stands in.
    fwd = fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vector3::forward();
    Vector3 right{fwd.z, 0.0f, -fwd.x};
    // With maxHeight 12, 3 units up gives s = 0.75 and scale 0.9.
    float scale = 0.6f + 0.4f * s;  // a higher object casts a smaller, softer spot
    Vector3 c{p.x, surfaceHeight, p.z};
    Vector3 r = right * (size.x * 0.5f * scale), f = fwd * (size.y * 0.5f * scale);
    Color col(1, 1, 1, opacity * s);
    mesh_.vertices = {c - r - f, c - r + f, c + r + f, c + r - f};
    mesh_.normals.assign(4, Vector3::up());
    mesh_.colors.assign(4, col);
    mesh_.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh_.indices = {0, 1, 2, 0, 2, 3};
    mesh_.Apply();
    out.mesh = &mesh_;
    // The corners are already in world space.
    out.model = Matrix4x4::identity();
    out.worldBounds = mesh_.bounds();
    return true;
}

}  // namespace engine
