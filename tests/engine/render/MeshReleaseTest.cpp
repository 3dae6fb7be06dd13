#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

std::shared_ptr<Material> Flat(const Color& c) {
    return Material::Create("Wakeflip/Arrow", c);
}

class GlMeshRelease : public GlTest {
  protected:
    // A box in front of the camera whose mesh lets the backend free its arrays after the upload.
    static MeshRenderer* MakeReleasedBox(const Vector3& pos, const Color& c, bool release = true) {
        MeshRenderer* r = MakeBox(pos, Flat(c));
        r->GetComponent<MeshFilter>()->sharedMesh->releaseAfterUpload = release;
        return r;
    }
};

const Mesh& MeshOf(MeshRenderer* r) {
    return *r->GetComponent<MeshFilter>()->sharedMesh;
}

struct ErrorLines {
    std::vector<std::string> lines;
    int id = Log::Subscribe([this](LogLevel level, const std::string& l) {
        if (level == LogLevel::Error) lines.push_back(l);
    });
    ~ErrorLines() { Log::Unsubscribe(id); }
};

TEST_F(GlMeshRelease, ReleasedMeshKeepsDrawingFromItsGpuCopy) {
    MakeCamera({0, 0, 0}, Color::black());
    MeshRenderer* box = MakeReleasedBox({0, 0, 5}, Color::red());
    const Mesh& mesh = MeshOf(box);
    const size_t vertices = mesh.vertices.size(), indices = mesh.indices.size();
    const int triangles = mesh.triangleCount();
    const Bounds bounds = mesh.bounds();
    ASSERT_GT(vertices, 0u);
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        EXPECT_TRUE(Near(Center(), Color::red())) << "frame " << frame;
        EXPECT_EQ(RenderSystem::instance()->lastStats().drawCalls, 1) << "frame " << frame;
        EXPECT_EQ(RenderSystem::instance()->lastStats().triangles, triangles) << "frame " << frame;
    }
    // The arrays went with the first upload; what drawing and culling read stayed.
    EXPECT_TRUE(mesh.released());
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_TRUE(mesh.colors.empty() && mesh.uv.empty());
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_EQ(mesh.vertexCount(), vertices);
    EXPECT_EQ(mesh.indexCount(), indices);
    EXPECT_EQ(mesh.subMesh(0).indexCount, indices);
    EXPECT_EQ(mesh.triangleCount(), triangles);
    EXPECT_EQ(mesh.bounds().center, bounds.center);
    EXPECT_EQ(mesh.bounds().extents, bounds.extents);
    std::string why;
    EXPECT_FALSE(mesh.IsValid(&why));  // nothing left for a CPU reader (static batching) to take
    EXPECT_NE(why.find("released"), std::string::npos) << why;
}

TEST_F(GlMeshRelease, MeshWithoutTheFlagKeepsItsArrays) {
    MakeCamera({0, 0, 0}, Color::black());
    MeshRenderer* box = MakeReleasedBox({0, 0, 5}, Color::red(), false);
    const size_t vertices = MeshOf(box).vertices.size();
    Step();
    EXPECT_TRUE(Near(Center(), Color::red()));
    EXPECT_FALSE(MeshOf(box).released());
    EXPECT_EQ(MeshOf(box).vertices.size(), vertices);
    EXPECT_EQ(MeshOf(box).normals.size(), vertices);
}

TEST_F(GlMeshRelease, RefilledReleasedMeshIsWholeAgainAndDrawsItsNewShape) {
    MakeCamera({0, 0, 0}, Color::black());
    MeshRenderer* box = MakeReleasedBox({0, 0, 5}, Color::red());
    Step();
    Mesh& mesh = *box->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_TRUE(mesh.released());
    // New arrays: a box off to the right, so the centre goes dark and the right side lights up.
    auto moved = MeshBuilder::Box({1, 1, 1});
    mesh.vertices = moved->vertices;
    for (Vector3& v : mesh.vertices)
        v.x += 1.5f;
    mesh.normals = moved->normals;
    mesh.indices = moved->indices;
    mesh.Apply();
    EXPECT_FALSE(mesh.released());
    EXPECT_EQ(mesh.vertexCount(), moved->vertices.size());
    EXPECT_EQ(mesh.indexCount(), moved->indices.size());
    Step();
    EXPECT_TRUE(Near(Center(), Color::black()));
    EXPECT_TRUE(Near(Pixel(kW / 2 + 20, kH / 2), Color::red()));
    // An edited mesh streams from its arrays: they stay.
    EXPECT_FALSE(mesh.vertices.empty());
    Step();
    EXPECT_TRUE(Near(Pixel(kW / 2 + 20, kH / 2), Color::red()));
}

TEST_F(GlMeshRelease, ReleasedMeshInANewContextIsSkippedWithOneLogLine) {
    MakeCamera({0, 0, 0}, Color::black());
    MeshRenderer* box = MakeReleasedBox({0, 0, 5}, Color::red());
    MakeBox({0, 0, 8}, Flat(Color::green()), 6.0f);  // a whole mesh behind it, for contrast
    Step();
    ASSERT_TRUE(Near(Center(), Color::red()));
    ASSERT_TRUE(MeshOf(box).released());
    // A new window: every GPU copy of the old context is gone.
    RenderSystem::Uninstall();
    window.reset();
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    window = Window::Create(o);
    ASSERT_TRUE(window);
    auto b = std::make_unique<GlRenderBackend>(*window, kW, kH);
    gl = b.get();
    RenderSystem::Install(std::move(b));
    ErrorLines errors;
    Step(3);
    // The released box is not drawn (and nothing reads past its empty arrays); the whole mesh is.
    EXPECT_TRUE(Near(Center(), Color::green()));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("released"), std::string::npos) << errors.lines[0];
}

}  // namespace
}  // namespace render_test
