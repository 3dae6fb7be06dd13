#pragma once
// Procedural low-poly meshes for boats, buoys, ramps, shores and clouds. Every shape but the plane
// grid is flat-shaded (each triangle has its own vertices), which is the game's look. Sizes are in
// world units; shapes stand on the y axis, centred at the origin unless a comment says otherwise.

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
  public:
    static std::shared_ptr<Mesh> Box(const Vector3& size, const Color& color = Color::white());
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 12,
                                          const Color& color = Color::white());
    // Base at y = -height / 2, tip at +height / 2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 12,
                                      const Color& color = Color::white());
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 12, int rings = 8,
                                        const Color& color = Color::white());
    // Total height, caps included (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 12, int capRings = 3,
                                         const Color& color = Color::white());
    // A grid in the xz plane facing +y, with shared vertices (smooth, so shaders can move them)
    // and uv 0..1 across it.
    static std::shared_ptr<Mesh> PlaneGrid(float width, float depth, int cellsX, int cellsZ,
                                           const Color& color = Color::white());
    // Surface of revolution about +y through `profile` points (radius, y) listed from bottom to top;
    // ends with a radius above zero get a flat cap.
    static std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments = 12,
                                       const Color& color = Color::white(), bool caps = true);
    // A simple polygon in the xy plane (either winding) pushed from z = 0 to z = depth, capped.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float depth,
                                         const Color& color = Color::white());
    // A quad in the xy plane facing -z (towards a camera looking down +z), uv 0..1.
    static std::shared_ptr<Mesh> Quad(float width, float height, const Color& color = Color::white());
    // Appends `src` (moved by `m`, coloured by its own colours times `tint`) to `dst`.
    static void Append(Mesh& dst, const Mesh& src, const Matrix4x4& m, const Color& tint = Color::white());
};

}  // namespace engine
