#pragma once
// What one canvas draws in a frame: textured, coloured triangles in draw order, positions in screen
// pixels from the bottom-left corner, texture coordinates 0..1 with v = 0 at a page's top row. A
// command covers a run of indices that share one atlas page; the renderer draws them in order with
// alpha blending and no depth test.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/AtlasPage.h"

namespace engine {

class Texture;

struct UiVertex {
    Vector2 position;  // pixels
    Vector2 uv;
    Color color;  // multiplies the texel (straight alpha)
};

struct UiDrawCommand {
    const AtlasPage* page = nullptr;
    // A whole texture instead of a page (RawImage); its v = 0 is its bottom row, as GL has it.
    std::shared_ptr<Texture> texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    int sortOrder = 0;
    // Quads added while set are cut to this rectangle (pixels); the canvas sets it under a RectMask.
    bool clipping = false;
    float clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Corners in order lower-left, upper-left, upper-right, lower-right; uvs likewise.
    void AddQuad(const AtlasPage* page, const std::array<Vector2, 4>& corners,
                 const std::array<Vector2, 4>& uvs, const Color& color);
    // Each corner its own colour, blended across the quad (gradients); same corner order.
    void AddQuad(const AtlasPage* page, const std::array<Vector2, 4>& corners,
                 const std::array<Vector2, 4>& uvs, const std::array<Color, 4>& colors);
    void AddQuad(const std::shared_ptr<Texture>& texture, const std::array<Vector2, 4>& corners,
                 const std::array<Vector2, 4>& uvs, const Color& color);
    size_t quadCount() const { return indices.size() / 6; }

  private:
    void Add(const AtlasPage* page, const std::shared_ptr<Texture>* texture,
             const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
             const std::array<Color, 4>& colors);
    bool Clip(std::array<Vector2, 4>& p, std::array<Vector2, 4>& t, std::array<Color, 4>& c) const;
};

}  // namespace engine
