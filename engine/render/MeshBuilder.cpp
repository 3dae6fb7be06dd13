/*
 * Builds ready-made shapes as triangle lists. Most shapes hand their corners to Flat, which gives
 * each triangle its own three vertices and a normal taken from the corner order, so that order
 * alone decides which way a face looks. Cylinder, Cone, Sphere and Capsule only work out a profile
 * of (radius, y) points and leave the surface to Lathe; Extrude cuts its caps with Triangulate.
 * PlaneGrid and Quad write shared vertices directly. Sizes and counts that make no sense are
 * replaced with a warning, and each shape goes through Finish before it is returned, while Append
 * leaves Apply() to its caller.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Collects flat-shaded triangles.
struct Flat {
    Mesh& m;
    Color color;
    // Corners must come clockwise as seen from outside. A triangle with almost no area adds no
    // vertices at all, so callers may pass collapsed ones freely.
    void Tri(const Vector3& a, const Vector3& b, const Vector3& c, Vector2 ua = {}, Vector2 ub = {},
             Vector2 uc = {}) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        // The cross product is twice the area, so this compares area squared: legs of 0.0003 at a
        // right angle give 9e-8, squared 8.1e-15, and are dropped. It also keeps normalized() away
        // from a zero vector.
        if (n.sqrMagnitude() < 1e-14f) return;  // poles of a lathe: nothing to draw
        n = n.normalized();
        // Taken before the corners are pushed, so it is the index of the first of the three.
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (const Vector3& p : {a, b, c}) {
            m.vertices.push_back(p);
            m.normals.push_back(n);
            m.colors.push_back(color);
        }
        m.uv.insert(m.uv.end(), {ua, ub, uc});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
};

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->Apply();
    return m;
}

int AtLeast(int v, int lo, const char* what) {
    if (v < lo) {
        Log::Warning("MeshBuilder: ", what, " ", v, " is too few; using ", lo);
        return lo;
    }
    return v;
}

float Positive(float v, const char* what) {
    // Written as !(v > 0) so that NaN is caught as well as zero and negatives; isfinite then
    // catches infinity.
    if (!(v > 0.0f) || !std::isfinite(v)) {
        Log::Warning("MeshBuilder: ", what, " ", v, " is not a positive size; using 1");
        return 1.0f;
    }
    return v;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Positive when b lies to the left of the line from o to a, zero when the three are in line.
float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Holds for a counter-clockwise triangle only. Points on an edge or corner count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(a, b, p) >= 0.0f && Cross2(b, c, p) >= 0.0f && Cross2(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples, counter-clockwise.
std::vector<int> Triangulate(const std::vector<Vector2>& p) {
    // idx holds the corners not yet cut off. For a unit square the first ear is {3, 0, 1}, which
    // removes corner 0 and leaves {1, 2, 3} as the last triangle.
    std::vector<int> idx(p.size()), out;
    for (size_t i = 0; i < p.size(); ++i)
        idx[i] = static_cast<int>(i);
    size_t guard = 0;
    // Each pass removes one corner or breaks out, so the bound is only a backstop against endless
    // looping.
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // Corners on a straight line give zero and are skipped too, since their ear would have
            // no area.
            if (Cross2(p[a], p[b], p[c]) <= 0.0f) continue;  // reflex corner
            bool empty = true;
            for (int o : idx)
                if (o != a && o != b && o != c && InTriangle(p[o], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // No corner could be cut, so another pass would find the same. More than three corners
        // remain, which leads to the warning below.
        if (!clipped) break;
    }
    if (idx.size() == 3)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    else
        Log::Warning("MeshBuilder::Extrude: outline is not a simple polygon; its caps are incomplete");
    return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& sizeIn, const Color& color) {
    auto m = std::make_shared<Mesh>("Box");
    Vector3 h{Positive(sizeIn.x, "box width") * 0.5f, Positive(sizeIn.y, "box height") * 0.5f,
              Positive(sizeIn.z, "box depth") * 0.5f};
    Flat f{*m, color};
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // v must not be parallel to n or the cross product below is zero, so the top and bottom
        // faces use forward instead of up.
        Vector3 v = std::fabs(n.y) > 0.5f ? Vector3::forward() : Vector3::up();
        Vector3 u = Vector3::Cross(n, v);  // so that Cross(b - a, c - a) below points along n
        // Scaling by the half sizes moves the face centre out to the surface and stretches u and v
        // to the face's edges.
        Vector3 c = Vector3::Scale(n, h);
        u = Vector3::Scale(u, h);
        v = Vector3::Scale(v, h);
        Vector3 p0 = c - u - v, p1 = c - u + v, p2 = c + u + v, p3 = c + u - v;
        f.Tri(p0, p1, p2, {0, 0}, {0, 1}, {1, 1});
        f.Tri(p0, p2, p3, {0, 0}, {1, 1}, {1, 0});
    }
    return Finish(m);
}

// Sweeps each pair of neighbouring profile points around the axis as a ring of quads, two
// triangles per segment. The bottom-to-top order makes the walls face outwards; a profile listed
// downwards would turn them inwards. The texture coordinates stay at (0, 0).
std::shared_ptr<Mesh> MeshBuilder::Lathe(const std::vector<Vector2>& profile, int segments,
                                         const Color& color, bool caps) {
    auto m = std::make_shared<Mesh>("Lathe");
    segments = AtLeast(segments, 3, "lathe segments");
    if (profile.size() < 2) {
        Log::Warning("MeshBuilder::Lathe: a profile needs two points or more; the mesh is empty");
        return Finish(m);
    }
    Flat f{*m, color};
    auto at = [&](size_t i, int j) {
        // The modulo makes column `segments` land exactly on column 0, so the seam closes without
        // a rounding gap.
        float th = 2.0f * Mathf::PI * static_cast<float>(j % segments) / static_cast<float>(segments);
        // A negative radius is treated as a point on the axis.
        float r = std::max(0.0f, profile[i].x);
        return Vector3{r * std::cos(th), profile[i].y, r * std::sin(th)};
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            // Where one end of the strip has radius 0, one triangle of each quad has two equal
            // corners and Tri drops it. A cone of 12 segments therefore keeps 12 wall triangles
            // out of 24.
            f.Tri(at(i, j), at(i + 1, j), at(i, j + 1));
            f.Tri(at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
        }
    if (caps) {
        const Vector2 lo = profile.front(), hi = profile.back();
        for (int j = 0; j < segments; ++j) {
            // Caps are fans around the axis. The top one swaps its two rim points so that it faces
            // up while the bottom one faces down.
            if (lo.x > 0.0f) f.Tri({0, lo.y, 0}, at(0, j), at(0, j + 1));
            if (hi.x > 0.0f) f.Tri({0, hi.y, 0}, at(profile.size() - 1, j + 1), at(profile.size() - 1, j));
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, const Color& color) {
    float r = Positive(radius, "cylinder radius"), h = Positive(height, "cylinder height") * 0.5f;
    auto m = Lathe({{r, -h}, {r, h}}, segments, color);
    m->name = "Cylinder";
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, const Color& color) {
    float r = Positive(radius, "cone radius"), h = Positive(height, "cone height") * 0.5f;
    // The tip has radius 0, so only the base gets a cap.
    auto m = Lathe({{r, -h}, {0, h}}, segments, color);
    m->name = "Cone";
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, const Color& color) {
    float r = Positive(radius, "sphere radius");
    rings = AtLeast(rings, 2, "sphere rings");
    std::vector<Vector2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Angles run from -90 to +90 degrees, bottom to top as Lathe needs. With 8 rings the step
        // is 22.5 degrees and i = 4 is the equator.
        float a = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // The cosine at the poles can miss zero by rounding. An exact 0 makes the triangles there
    // collapse, so Tri drops them.
    profile.front().x = profile.back().x = 0.0f;
    auto m = Lathe(profile, segments, color, false);
    m->name = "Sphere";
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings,
                                           const Color& color) {
    float r = Positive(radius, "capsule radius");
    // Radius 0.5 and height 2 give 0.5. A height below 2 * radius is raised to it, so half is 0
    // and the capsule becomes a sphere.
    float half = std::max(Positive(height, "capsule height"), 2.0f * r) * 0.5f - r;  // half the straight part
    capRings = AtLeast(capRings, 1, "capsule cap rings");
    std::vector<Vector2> profile;
    for (int i = 0; i <= capRings; ++i) {
        float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        profile.push_back({r * std::cos(a), r * std::sin(a) - half});
    }
    // The lower cap ended at (r, -half) and this one starts at (r, half), so the step between them
    // is the straight wall. When half is 0 the two points coincide and that ring vanishes.
    for (int i = 0; i <= capRings; ++i) {
        float a = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        profile.push_back({r * std::cos(a), r * std::sin(a) + half});
    }
    profile.front().x = profile.back().x = 0.0f;
    auto m = Lathe(profile, segments, color, false);
    m->name = "Capsule";
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::PlaneGrid(float width, float depth, int cellsX, int cellsZ,
                                             const Color& color) {
    auto m = std::make_shared<Mesh>("PlaneGrid");
    float w = Positive(width, "grid width"), d = Positive(depth, "grid depth");
    cellsX = AtLeast(cellsX, 1, "grid cells");
    cellsZ = AtLeast(cellsZ, 1, "grid cells");
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cellsX),
                  v = static_cast<float>(j) / static_cast<float>(cellsZ);
            m->vertices.push_back({(u - 0.5f) * w, 0.0f, (v - 0.5f) * d});
            m->normals.push_back(Vector3::up());
            m->colors.push_back(color);
            m->uv.push_back({u, v});
        }
    // Vertices lie row by row along x, with cellsX + 1 in a row: on a grid 2 cells wide, id(0, 1)
    // is 3.
    auto id = [&](int i, int j) { return static_cast<uint32_t>(j * (cellsX + 1) + i); };
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i)
            m->indices.insert(m->indices.end(), {id(i, j), id(i, j + 1), id(i + 1, j), id(i + 1, j),
                                                 id(i, j + 1), id(i + 1, j + 1)});
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Extrude(const std::vector<Vector2>& outlineIn, float depth,
                                           const Color& color) {
    auto m = std::make_shared<Mesh>("Extrusion");
    if (outlineIn.size() < 3) {
        Log::Warning("MeshBuilder::Extrude: an outline needs three points or more; the mesh is empty");
        return Finish(m);
    }
    float d = Positive(depth, "extrusion depth");
    std::vector<Vector2> p = outlineIn;
    // The walls and Triangulate both rely on counter-clockwise order; a clockwise outline would
    // turn the walls inwards and offer no proper ears.
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    Flat f{*m, color};
    for (size_t i = 0; i < p.size(); ++i) {
        // The modulo joins the last point back to the first. A point repeated in a row makes a
        // wall of no width, which Tri drops.
        Vector2 a = p[i], b = p[(i + 1) % p.size()];
        f.Tri({a.x, a.y, 0}, {b.x, b.y, 0}, {a.x, a.y, d});
        f.Tri({b.x, b.y, 0}, {b.x, b.y, d}, {a.x, a.y, d});
    }
    std::vector<int> tris = Triangulate(p);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 a = p[tris[i]], b = p[tris[i + 1]], c = p[tris[i + 2]];
        f.Tri({a.x, a.y, d}, {b.x, b.y, d}, {c.x, c.y, d});  // back cap faces +z
        f.Tri({a.x, a.y, 0}, {c.x, c.y, 0}, {b.x, b.y, 0});  // front cap faces -z
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height, const Color& color) {
    auto m = std::make_shared<Mesh>("Quad");
    float w = Positive(width, "quad width") * 0.5f, h = Positive(height, "quad height") * 0.5f;
    // Clockwise from the lower left as seen from -z, which agrees with the back() normals.
    m->vertices = {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}};
    m->normals.assign(4, Vector3::back());
    m->colors.assign(4, color);
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return Finish(m);
}

// Call dst.Apply() after the last append. dst needs normals, colours and uv for each vertex it
// already has, or the new entries will not line up, and it must not be src, because the loop reads
// src while dst grows. Sub-mesh ranges are neither copied nor adjusted.
void MeshBuilder::Append(Mesh& dst, const Mesh& src, const Matrix4x4& mat, const Color& tint) {
    const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns a slope along (1, -1, 0) into (2, -1, 0), and its normal (1, 1, 0) into (0.5, 1, 0),
    // still at a right angle.
    Matrix4x4 normalMat = mat.inverse().transpose();
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        dst.vertices.push_back(mat.MultiplyPoint3x4(src.vertices[i]));
        dst.normals.push_back(i < src.normals.size() ? normalMat.MultiplyVector(src.normals[i]).normalized()
                                                     : Vector3::up());
        dst.colors.push_back((i < src.colors.size() ? src.colors[i] : Color::white()) * tint);
        dst.uv.push_back(i < src.uv.size() ? src.uv[i] : Vector2{});
    }
    for (uint32_t idx : src.indices)
        dst.indices.push_back(base + idx);
}

}  // namespace engine
