/*
 * Checks the geometry that MeshBuilder produces and the rules Mesh::IsValid enforces, entirely on
 * arrays in memory, with no engine fixture or render system. Closed shapes go through a shared
 * winding check, then have bounds and triangle counts compared with hand-worked values. Extruded
 * outlines, flat grids and rejected sizes need other measures, so those tests walk the triangles
 * or the log themselves. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

using namespace engine;

namespace {

// Every triangle of a convex shape around `centre` must face away from it: that is what decides
// whether back-face culling shows the outside.
void ExpectOutward(const Mesh& m, Vector3 centre, const char* what) {
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                c = m.vertices[m.indices[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // A degenerate triangle has a zero cross product, so <= counts it as bad along with the
        // inward-facing ones.
        if (Vector3::Dot(n, (a + b + c) / 3.0f - centre) <= 0.0f) ++bad;
        // Lighting uses the stored normal and culling the winding, so the two must agree; the
        // triangle's first corner stands for all three.
        if (Vector3::Dot(n, m.normals[m.indices[i]]) <= 0.0f) ++bad;
    }
    EXPECT_EQ(bad, 0) << what;
}

TEST(MeshBuilder, ShapesAreClosedOutwardFacingAndSized) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
        // Worked out from the segments, where -1 skips the check. The sphere's 12 x 6 quads would
        // give 144 triangles, but those touching a pole collapse to one each, leaving 120.
        int triangles;
    } cases[] = {
        {"box", MeshBuilder::Box({2, 4, 6}), {2, 4, 6}, 12},
        {"cylinder", MeshBuilder::Cylinder(1, 3, 8), {2, 3, 2}, 8 * 2 + 8 * 2},
        {"cone", MeshBuilder::Cone(1, 2, 8), {2, 2, 2}, 8 + 8},
        {"sphere", MeshBuilder::Sphere(2, 12, 6), {4, 4, 4}, 12 * 6 * 2 - 2 * 12},
        {"capsule", MeshBuilder::Capsule(1, 5, 8, 2), {2, 5, 2}, -1},
        {"lathe", MeshBuilder::Lathe({{1, 0}, {2, 1}, {1, 2}}, 8), {4, 2, 4}, 8 * 4 + 8 * 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // Must stop the test here: ExpectOutward indexes vertices and normals without checking
        // ranges.
        ASSERT_TRUE(c.mesh->IsValid(&why)) << why;
        ExpectOutward(*c.mesh, c.mesh->bounds().center, c.name);
        // Round shapes reach their full size only at some angles; allow the faceting.
        EXPECT_NEAR(c.mesh->bounds().size().y, c.size.y, 1e-4);
        EXPECT_NEAR(c.mesh->bounds().size().x, c.size.x, c.size.x * 0.05f);
        EXPECT_NEAR(c.mesh->bounds().size().z, c.size.z, c.size.z * 0.05f);
        if (c.triangles > 0) {
            EXPECT_EQ(c.mesh->triangleCount(), c.triangles);
        }
    }
}

TEST(MeshBuilder, ExtrudesConcaveOutlinesOfEitherWinding) {
    // An L: concave, so a fan from one corner would cover the notch.
    std::vector<Vector2> l = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (bool reversed : {false, true}) {
        auto outline = l;
        if (reversed) std::reverse(outline.begin(), outline.end());
        auto m = MeshBuilder::Extrude(outline, 2);
        ASSERT_TRUE(m->IsValid());
        // Six side walls of two triangles each, plus two caps: a six-cornered outline splits into
        // 4 triangles, so 20 in all.
        EXPECT_EQ(m->triangleCount(), 6 * 2 + 4 * 2);
        // Cap area equals the L's area (5) on each side, and no cap triangle lies in the notch.
        float capArea = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                    c = m->vertices[m->indices[i + 2]];
            Vector3 n = Vector3::Cross(b - a, c - a);
            // Side walls run along z, so their normals have no z part; what remains is the caps.
            if (std::fabs(n.z) < 1e-6f) continue;
            // The cross product's length is twice the triangle's area.
            capArea += n.magnitude() * 0.5f;
            Vector3 mid = (a + b + c) / 3.0f;
            EXPECT_FALSE(mid.x > 1 && mid.y > 1) << "cap triangle in the notch";
            EXPECT_GT(n.z * (mid.z - 1.0f), 0.0f) << "cap faces inwards";  // z=0 faces -z, z=2 faces +z
        }
        EXPECT_NEAR(capArea, 10.0f, 1e-4);
    }
}

TEST(MeshBuilder, PlaneGridAndBadSizes) {
    auto g = MeshBuilder::PlaneGrid(10, 20, 4, 8);
    EXPECT_EQ(g->vertices.size(), 5u * 9u);
    EXPECT_EQ(g->triangleCount(), 4 * 8 * 2);
    for (size_t i = 0; i < g->indices.size(); i += 3) {
        Vector3 a = g->vertices[g->indices[i]], b = g->vertices[g->indices[i + 1]],
                c = g->vertices[g->indices[i + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
    }
    std::vector<std::string> lines;
    int id = Log::Subscribe([&](LogLevel, const std::string& l) { lines.push_back(l); });
    auto box = MeshBuilder::Box({-1, NAN, 2});
    auto lathe = MeshBuilder::Lathe({{1, 0}});
    // The subscriber holds a reference to the local lines, so it must go before the test returns.
    Log::Unsubscribe(id);
    // The negative and NaN sizes each become 1, while the valid 2 is kept.
    EXPECT_EQ(box->bounds().size(), (Vector3{1, 1, 2}));
    EXPECT_EQ(lathe->triangleCount(), 0);
    EXPECT_EQ(lines.size(), 3u);
}

TEST(Mesh, ValidityCatchesMismatchedArrays) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    EXPECT_TRUE(m.IsValid());
    std::string why;
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.IsValid(&why));
    // Each fault is undone before the next, so a failure has one possible cause.
    m.indices = {0, 1, 2};
    m.colors = {Color::red()};
    EXPECT_FALSE(m.IsValid(&why));
    m.colors.clear();
    // Asks for 6 indices where the mesh has 3.
    m.subMeshes = {{0, 6}};
    EXPECT_FALSE(m.IsValid(&why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
