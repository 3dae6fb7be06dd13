#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/detail/GpuMeshLayout.h"
#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

using engine::detail::BuildGpuMeshLayout;
using engine::detail::GpuLayoutMode;
using engine::detail::GpuMeshLayout;
using engine::detail::IsFaceted;
using engine::detail::kGpuFloatsPerVertex;
using engine::detail::kGpuPackedVertexBytes;
using engine::detail::PackColorBytes;

// A corner as the GPU would get it from the mesh's own arrays.
std::vector<float> SourceCorner(const Mesh& m, uint32_t i) {
    const Vector3 p = m.vertices[i];
    const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
    const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
    const Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2{};
    return {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y};
}

std::vector<float> LaidCorner(const GpuMeshLayout& l, uint32_t i) {
    const float* v = &l.vertexData[static_cast<size_t>(i) * kGpuFloatsPerVertex];
    return {v, v + kGpuFloatsPerVertex};
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b, int from, int count) {
    return std::memcmp(a.data() + from, b.data() + from, count * sizeof(float)) == 0;
}

// What the vertex stage gets for every corner of every triangle, against the mesh: position and
// uv always; normal and colour everywhere when shared exactly, on the provoking (last) corner of
// each triangle when laid out flat.
void ExpectDrawsTheSame(const Mesh& m, const GpuMeshLayout& l, const std::string& what) {
    ASSERT_EQ(l.indices.size(), m.indices.size()) << what;
    for (size_t i = 0; i < m.indices.size(); ++i) {
        ASSERT_LT(l.indices[i], l.vertexCount()) << what;
        const auto want = SourceCorner(m, m.indices[i]), got = LaidCorner(l, l.indices[i]);
        EXPECT_TRUE(SameBits(got, want, 0, 3)) << what << " position of corner " << i;
        EXPECT_TRUE(SameBits(got, want, 10, 2)) << what << " uv of corner " << i;
        if (!l.flat || i % 3 == 2) {
            EXPECT_TRUE(SameBits(got, want, 3, 7)) << what << " shade of corner " << i;
        }
    }
}

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool faceted;
};

std::vector<Shape> Shapes() {
    return {
        {"box", [] { return MeshBuilder::Box({1, 2, 3}, Color::red()); }, true},
        {"sphere", [] { return MeshBuilder::Sphere(1.0f, 8, 5); }, true},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 12, Color::green()); }, true},
        {"cone", [] { return MeshBuilder::Cone(0.5f, 2.0f, 7); }, true},
        {"two painted boxes",
         [] {
             auto m = std::make_shared<Mesh>("two");
             MeshBuilder::Append(*m, *MeshBuilder::Box({1, 1, 1}, Color::red()), Matrix4x4::identity());
             MeshBuilder::Append(*m, *MeshBuilder::Box({1, 1, 1}, Color::blue()),
                                 Matrix4x4::Translate({0.5f, 0, 0}));
             return m;
         },
         true},
        // Smooth normals: every corner its own shade.
        {"grid", [] {
             auto g = MeshBuilder::PlaneGrid(10, 10, 4, 4);
             for (Vector3& p : g->vertices)
                 p.y = 0.1f * p.x * p.z;
             g->RecalculateNormals();
             return g;
         },
         false},
    };
}

TEST(GpuMeshLayout, EveryCornerDrawsWhatTheMeshSaysFromFewerVertices) {
    for (const Shape& s : Shapes()) {
        const auto mesh = s.make();
        ASSERT_TRUE(mesh->IsValid()) << s.name;
        EXPECT_EQ(IsFaceted(*mesh), s.faceted) << s.name;
        const GpuMeshLayout asIs = BuildGpuMeshLayout(*mesh, GpuLayoutMode::AsIs);
        const GpuMeshLayout shared = BuildGpuMeshLayout(*mesh, GpuLayoutMode::Shared);
        const GpuMeshLayout flat = BuildGpuMeshLayout(*mesh, GpuLayoutMode::FlatShared);
        EXPECT_EQ(asIs.vertexCount(), mesh->vertices.size()) << s.name;
        EXPECT_EQ(asIs.indices, mesh->indices) << s.name;
        EXPECT_FALSE(asIs.flat || shared.flat) << s.name;
        EXPECT_EQ(flat.flat, s.faceted) << s.name << ": only a faceted mesh is laid out flat";
        ExpectDrawsTheSame(*mesh, asIs, std::string(s.name) + " as is");
        ExpectDrawsTheSame(*mesh, shared, std::string(s.name) + " shared");
        ExpectDrawsTheSame(*mesh, flat, std::string(s.name) + " flat");
        EXPECT_LE(shared.vertexCount(), asIs.vertexCount()) << s.name;
        if (s.faceted)
            EXPECT_LT(flat.vertexCount(), shared.vertexCount()) << s.name;
        else
            EXPECT_EQ(flat.vertexData, shared.vertexData) << s.name;
    }
    // A box: its 36 corners share within each face's quad; under flat shading its 8 places serve
    // (each of its 12 triangles still needs a provoking corner with its own normal).
    const auto box = MeshBuilder::Box({1, 1, 1});
    const uint32_t sharedBox = BuildGpuMeshLayout(*box, GpuLayoutMode::Shared).vertexCount();
    const uint32_t flatBox = BuildGpuMeshLayout(*box, GpuLayoutMode::FlatShared).vertexCount();
    EXPECT_LE(sharedBox, 36u - 12u + 2u);
    EXPECT_GE(flatBox, 12u);
    EXPECT_LT(flatBox, sharedBox);
}

TEST(GpuMeshLayout, CornersCompareBitForBit) {
    // Equal as numbers, different as bits: sharing them would hand the shader a different value.
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {-0.0f, 0, -1}, {-0.0f, 0, -1}, {-0.0f, 0, -1}};
    m.indices = {0, 1, 2, 3, 5, 4};
    m.Apply();
    const GpuMeshLayout shared = BuildGpuMeshLayout(m, GpuLayoutMode::Shared);
    EXPECT_EQ(shared.vertexCount(), 6u);
    ExpectDrawsTheSame(m, shared, "signed zeros");
    // Flat, the second triangle's first corner may borrow the first's: only the last one's shade
    // is read.
    const GpuMeshLayout flat = BuildGpuMeshLayout(m, GpuLayoutMode::FlatShared);
    ASSERT_TRUE(flat.flat);
    EXPECT_EQ(flat.vertexCount(), 5u);
    ExpectDrawsTheSame(m, flat, "signed zeros, flat");
}

TEST(GpuMeshLayout, AMeshWithCornersOfDifferentColoursIsNotFaceted) {
    auto quad = MeshBuilder::Quad(1, 1);
    ASSERT_TRUE(IsFaceted(*quad));
    quad->colors.assign(quad->vertices.size(), Color::white());
    quad->colors[quad->indices[1]] = Color::red();
    EXPECT_FALSE(IsFaceted(*quad));
    EXPECT_FALSE(BuildGpuMeshLayout(*quad, GpuLayoutMode::FlatShared).flat);
}

TEST(GpuMeshLayout, SubMeshesCountTheVerticesTheirOwnDrawReaches) {
    auto m = std::make_shared<Mesh>("two parts");
    MeshBuilder::Append(*m, *MeshBuilder::Box({1, 1, 1}), Matrix4x4::identity());
    MeshBuilder::Append(*m, *MeshBuilder::Box({1, 1, 1}), Matrix4x4::Translate({3, 0, 0}));
    const uint32_t half = static_cast<uint32_t>(m->indices.size() / 2);
    m->subMeshes = {{0, half}, {half, half}, {0, 2 * half}};
    m->Apply();
    for (GpuLayoutMode mode : {GpuLayoutMode::AsIs, GpuLayoutMode::Shared, GpuLayoutMode::FlatShared}) {
        const GpuMeshLayout l = BuildGpuMeshLayout(*m, mode);
        ASSERT_EQ(l.subMeshVertices.size(), 3u);
        for (int s = 0; s < 3; ++s) {
            const SubMesh sm = m->subMesh(s);
            const std::set<uint32_t> reached(l.indices.begin() + sm.indexStart,
                                             l.indices.begin() + sm.indexStart + sm.indexCount);
            EXPECT_EQ(l.subMeshVertices[s], reached.size()) << static_cast<int>(mode) << " sub-mesh " << s;
        }
        EXPECT_EQ(l.subMeshVertices[2], l.vertexCount()) << static_cast<int>(mode);
    }
}

// The flat-shaded program against the smooth one on the same lit faces: a mesh edited after its
// first upload streams as it is and is drawn smooth, so the two frames show the same shape both
// ways. Taking the shade from any corner but the last would light the faces with their
// neighbours' normals.
TEST_F(GlTest, FlatSharedFacesLightAsTheirOwnCorners) {
    MakeCamera({0, 0, 0}, Color::black());
    auto* light = GameObject::Create("light")->AddComponent<Light>();
    light->transform().setRotation(Quaternion::Euler(35, 40, 0));
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    auto* go = GameObject::Create("ball");
    go->transform().setPosition({0, 0, 4});
    go->transform().setRotation(Quaternion::Euler(20, 30, 0));
    auto mesh = MeshBuilder::Sphere(1.6f, 9, 6, Color(0.9f, 0.6f, 0.3f));
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit", Color::white()));

    auto frame = [&] {
        Step();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(gl->ReadPixels(px, w, h));
        return px;
    };
    const std::vector<uint8_t> flat = frame();
    const int64_t flatVertices = RenderSystem::instance()->lastStats().vertices;
    mesh->Apply();  // an edit: streamed as it is from now on
    const std::vector<uint8_t> smooth = frame();
    const int64_t smoothVertices = RenderSystem::instance()->lastStats().vertices;
    ASSERT_EQ(flat.size(), smooth.size());

    int lit = 0, differing = 0, worst = 0;
    for (size_t i = 0; i < flat.size(); i += 4) {
        if (smooth[i] > 0) ++lit;
        int d = 0;
        for (int k = 0; k < 3; ++k)
            d = std::max(d, std::abs(static_cast<int>(flat[i + k]) - static_cast<int>(smooth[i + k])));
        if (d > 0) ++differing;
        worst = std::max(worst, d);
    }
    EXPECT_GT(lit, kW * kH / 8) << "the ball fills a good part of the frame";
    // Interpolating three equal values may round differently from reading one.
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, lit / 50);
    EXPECT_EQ(smoothVertices, static_cast<int64_t>(mesh->vertices.size()));
    EXPECT_LT(flatVertices, smoothVertices / 2) << "the flat copy shares the corners of its faces";
}

// Colours go to the GPU as bytes only when each component is a whole level of 255 (hex-made
// colours); one colour off the levels, or outside 0..1, keeps the whole mesh in floats. Positions,
// normals and uv are carried bit for bit.
TEST(GpuMeshLayout, ColoursPackAsBytesOnlyWhenEveryComponentIsAWholeLevel) {
    struct Case {
        const char* what;
        Color second;  // the colour of the second triangle's corners (the first is a hex colour)
        bool packs;
    };
    const Case cases[] = {
        {"hex colours", Color::FromHex(0x3A7FC2), true},
        {"white and clear", Color(1, 1, 1, 0), true},
        {"a faded alpha", Color(1, 1, 1, 0.35f), false},
        {"brighter than white", Color(1.2f, 1, 1, 1), false},
        {"a NaN", Color(std::nanf(""), 0, 0, 1), false},
    };
    for (const Case& c : cases) {
        Mesh m("two triangles");
        m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0.25f, -0.5f}};
        m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0.6f, 0, -0.8f}, {0.6f, 0, -0.8f}, {0.6f, 0, -0.8f}};
        const Color first = Color::FromHex(0xF0A008);
        m.colors = {first, first, first, c.second, c.second, c.second};
        m.uv = {{0, 0}, {0, 1}, {1, 0}, {0.1f, 0.2f}, {0.3f, 0.4f}, {0.7f, 0.9f}};
        m.indices = {0, 1, 2, 3, 4, 5};
        m.Apply();
        const GpuMeshLayout l = BuildGpuMeshLayout(m, GpuLayoutMode::AsIs);
        const std::vector<uint8_t> packed = PackColorBytes(l);
        EXPECT_EQ(!packed.empty(), c.packs) << c.what;
        if (packed.empty()) continue;
        ASSERT_EQ(packed.size(), static_cast<size_t>(l.vertexCount()) * kGpuPackedVertexBytes) << c.what;
        for (uint32_t i = 0; i < l.vertexCount(); ++i) {
            const uint8_t* v = &packed[static_cast<size_t>(i) * kGpuPackedVertexBytes];
            const std::vector<float> want = LaidCorner(l, i);
            EXPECT_EQ(std::memcmp(v, want.data(), 6 * sizeof(float)), 0) << c.what << " position and normal " << i;
            EXPECT_EQ(std::memcmp(v + 28, want.data() + 10, 2 * sizeof(float)), 0) << c.what << " uv " << i;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(static_cast<float>(v[24 + k]) / 255.0f, want[6 + k]) << c.what << " colour " << i << "." << k;
        }
    }
}

}  // namespace
}  // namespace render_test
