/*
 * Collects quads into shared vertex and index arrays, grouped into draw commands by atlas page or
 * texture. Each AddQuad overload forwards to Add, which drops invisible quads, has Clip trim the
 * rest when clipping is on, and then appends four vertices and six indices. Quads are drawn in the
 * order they were added, so callers add from back to front.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>

namespace engine {

// Edits the corners, uvs and colours in place and returns false when nothing is left to draw,
// which includes a quad that merely touches the clip edge. A rotated or mirrored quad that
// overlaps the window is kept whole.
bool UiMesh::Clip(std::array<Vector2, 4>& p, std::array<Vector2, 4>& t, std::array<Color, 4>& c) const {
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (x1 <= clipMinX || x0 >= clipMaxX || y1 <= clipMinY || y0 >= clipMaxY) return false;
    bool axisAligned = p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[0].y == p[3].y &&
                       p[0].x < p[3].x && p[0].y < p[1].y;
    if (!axisAligned) return true;
    // Corners: 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
    float nx0 = std::max(x0, clipMinX), nx1 = std::min(x1, clipMaxX);
    float ny0 = std::max(y0, clipMinY), ny1 = std::min(y1, clipMaxY);
    // The kept part as fractions of the quad. With x from 0 to 100 and clipMinX at 25, kx0 is 0.25
    // and kx1 is 1. The strict comparisons in axisAligned keep both divisors above zero.
    float kx0 = (nx0 - x0) / (x1 - x0), kx1 = (nx1 - x0) / (x1 - x0);
    float ky0 = (ny0 - y0) / (y1 - y0), ky1 = (ny1 - y0) / (y1 - y0);
    // uv along x runs from the left edge (corner 0) to the right (corner 3); along y from 0 to 1.
    Vector2 ux = t[3] - t[0], uy = t[1] - t[0];
    Vector2 o = t[0];
    t = {o + ux * kx0 + uy * ky0, o + ux * kx0 + uy * ky1, o + ux * kx1 + uy * ky1, o + ux * kx1 + uy * ky0};
    // Blends along the bottom and top edges, then between them. It reads c by reference, and all
    // four results are computed before c is overwritten.
    auto at = [&](float kx, float ky) {
        return Color::LerpUnclamped(Color::LerpUnclamped(c[0], c[3], kx),
                                    Color::LerpUnclamped(c[1], c[2], kx), ky);
    };
    c = {at(kx0, ky0), at(kx0, ky1), at(kx1, ky1), at(kx1, ky0)};
    p = {Vector2{nx0, ny0}, Vector2{nx0, ny1}, Vector2{nx1, ny1}, Vector2{nx1, ny0}};
    return true;
}

void UiMesh::AddQuad(const AtlasPage* page, const std::array<Vector2, 4>& corners,
                     const std::array<Vector2, 4>& uvs, const Color& color) {
    Add(page, nullptr, corners, uvs, std::array<Color, 4>{color, color, color, color});
}

void UiMesh::AddQuad(const AtlasPage* page, const std::array<Vector2, 4>& corners,
                     const std::array<Vector2, 4>& uvs, const std::array<Color, 4>& colors) {
    Add(page, nullptr, corners, uvs, colors);
}

void UiMesh::AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners,
                     const std::array<Vector2, 4>& uvs, const Color& color) {
    Add(nullptr, &texture, corners, uvs, std::array<Color, 4>{color, color, color, color});
}

void UiMesh::Add(const AtlasPage* page, const std::shared_ptr<Texture>* texture,
                 const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                 const std::array<Color, 4>& colors) {
    // Invisible: costs the renderer fill for nothing.
    if (colors[0].a <= 0.0f && colors[1].a <= 0.0f && colors[2].a <= 0.0f && colors[3].a <= 0.0f) return;
    std::array<Vector2, 4> p = corners, t = uvs;
    std::array<Color, 4> c = colors;
    if (clipping && !Clip(p, t, c)) return;
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({p[i], t[i], c[i]});
    const Texture* tex = texture ? texture->get() : nullptr;
    // Only the last command can be extended, since joining an earlier one would change the drawing
    // order: pages A, B, A make three commands.
    if (commands.empty() || commands.back().page != page || commands.back().texture.get() != tex) {
        UiDrawCommand cmd;
        cmd.page = page;
        if (texture) cmd.texture = *texture;
        cmd.firstIndex = static_cast<uint32_t>(indices.size());
        commands.push_back(std::move(cmd));
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2; a base of 8 gives 8, 9, 10 and
    // 8, 10, 11.
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + k);
    commands.back().indexCount += 6;
}

}  // namespace engine
