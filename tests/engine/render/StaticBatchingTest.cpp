#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatching.h"
#include "tests/engine/render/GlTestFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace render_test {
namespace {

std::vector<uint8_t> Frame(GlRenderBackend* gl) {
    std::vector<uint8_t> px;
    int w, h;
    EXPECT_TRUE(gl->ReadPixels(px, w, h));
    return px;
}

TEST_F(GlTest, StaticBatchDrawsTheSamePixelsWithFewerDrawCalls) {
    MakeCamera({0, 2, -2}, Color::black());
    RenderSettings::ambientLight = Color(0.3f, 0.3f, 0.3f);
    GameObject::Create("sun")->AddComponent<Light>()->transform().setRotation(Quaternion::Euler(40, 30, 0));
    auto* root = GameObject::Create("piece");
    root->transform().SetPositionAndRotation({1, 0, 6}, Quaternion::Euler(0, 25, 0));
    auto red = Material::Create("Wakeflip/Lit", Color::red());
    auto blue = Material::Create("Wakeflip/Lit", Color::blue());
    for (int i = 0; i < 6; ++i) {
        auto* part = GameObject::Create("part", root);
        part->isStatic = i != 5;  // the last one moves, so it stays out of the batch
        part->transform().setLocalPosition({static_cast<float>(i % 3) - 1.0f, static_cast<float>(i / 3), 0});
        part->transform().setLocalScale({0.8f, 0.5f + 0.1f * i, 0.8f});
        part->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({1, 1, 1});
        part->AddComponent<MeshRenderer>()->setSharedMaterial(i % 2 ? red : blue);
    }
    Step();
    const auto before = Frame(gl);
    size_t lit = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        lit += before[i] + before[i + 2] > 40;
    EXPECT_GT(lit, before.size() / 4 / 20);  // the parts show, so equal frames mean something
    EXPECT_EQ(RenderSystem::instance()->lastStats().drawCalls, 6);

    EXPECT_EQ(StaticBatching::Combine(root), 5);
    Step();
    EXPECT_EQ(RenderSystem::instance()->lastStats().drawCalls, 3);  // red batch, blue batch, the mover
    const auto after = Frame(gl);
    ASSERT_EQ(before.size(), after.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (std::abs(int(before[i]) - int(after[i])) > 2) ++differing;
    EXPECT_EQ(differing, 0u);
    // Only the GPU reads a batch: its arrays went with the upload, and it draws on from there.
    int batches = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        const Mesh& mesh = *r->GetComponent<MeshFilter>()->sharedMesh;
        if (!r->enabled() || mesh.name != "Static Batch") continue;
        ++batches;
        EXPECT_TRUE(mesh.released());
        EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty());
        EXPECT_GT(mesh.vertexCount(), 0u);
        EXPECT_GT(mesh.triangleCount(), 0);
    }
    EXPECT_EQ(batches, 2);
    Step();
    EXPECT_EQ(Frame(gl), after);
    // The batch goes with its root.
    Object::Destroy(root);
    Step();
    Step();
    EXPECT_EQ(RenderSystem::instance()->lastStats().drawCalls, 0);
}

// A quad whose two triangles each carry their own corners (as flat-shaded builders make them),
// with a second sub-mesh that uses only a far triangle of its own.
std::shared_ptr<Mesh> QuadWithSplitCorners() {
    auto m = std::make_shared<Mesh>("quad");
    m->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {5, 0, 0}, {5, 1, 0}, {6, 1, 0}};
    m->normals.assign(m->vertices.size(), Vector3(0, 0, -1));
    m->indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    m->subMeshes = {{0, 6}, {6, 3}};
    m->Apply();
    return m;
}

TEST_F(GlTest, StaticBatchSharesRepeatedCornersAndKeepsEveryTriangle) {
    auto* root = GameObject::Create("piece");
    auto grey = Material::Create("Wakeflip/Lit", Color::gray());
    auto red = Material::Create("Wakeflip/Lit", Color::red());
    for (int i = 0; i < 2; ++i) {
        auto* part = GameObject::Create("part", root);
        part->isStatic = true;
        part->transform().setLocalPosition({0, 0, static_cast<float>(i) * 3.0f});
        part->AddComponent<MeshFilter>()->sharedMesh = QuadWithSplitCorners();
        part->AddComponent<MeshRenderer>()->setSharedMaterials({grey, red});
    }
    ASSERT_EQ(StaticBatching::Combine(root), 2);
    std::map<const Material*, const Mesh*> batches;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) batches[r->sharedMaterials().front().get()] = r->GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_EQ(batches.size(), 2u);
    const Mesh& quads = *batches[grey.get()];
    const Mesh& far = *batches[red.get()];
    // Four corners per quad instead of six, and none of the other sub-mesh's vertices.
    EXPECT_EQ(quads.vertices.size(), 8u);
    EXPECT_EQ(far.vertices.size(), 6u);
    ASSERT_EQ(quads.indices.size(), 12u);
    ASSERT_EQ(far.indices.size(), 6u);
    // The triangles keep their corners and their order.
    const Vector3 quadCorners[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    for (size_t i = 0; i < quads.indices.size(); ++i) {
        const Vector3 want = quadCorners[i % 6] + Vector3(0, 0, i < 6 ? 0.0f : 3.0f);
        EXPECT_EQ(quads.vertices[quads.indices[i]], want) << i;
        EXPECT_EQ(quads.normals[quads.indices[i]], Vector3(0, 0, -1)) << i;
    }
    EXPECT_EQ(far.vertices[far.indices[3]], Vector3(5, 0, 3));
}

TEST_F(GlTest, ScreenshotIsAPngWithTheTopRowFirst) {
    // Sky-coloured clear above, a sprite filling the bottom half: a flipped file shows at once.
    Camera* cam = MakeCamera({0, 0, 0}, Color(0.25f, 0.5f, 1.0f));
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    auto* go = GameObject::Create("ground");
    go->transform().setPosition({0, -0.5f, 5});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->size = {10, 1};
    sprite->color = Color(1, 0.5f, 0);
    const testing_support::ScratchFolder scratch("shot");
    const std::string path = scratch.file("shot.png");
    std::remove(path.c_str());
    gl->RequestScreenshot(path);
    Step();
    ASSERT_TRUE(gl->lastScreenshotOk());
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = data + (static_cast<size_t>(yFromTop) * w + x) * 4;
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(Near(at(kW / 2, 5), Color(0.25f, 0.5f, 1.0f)));
    EXPECT_TRUE(Near(at(kW / 2, kH - 5), Color(1, 0.5f, 0)));
    stbi_image_free(data);
    std::remove(path.c_str());
    // Nowhere to write: logged and reported, not a crash.
    gl->RequestScreenshot("/nonexistent-dir/x.png");
    Step();
    EXPECT_FALSE(gl->lastScreenshotOk());
}

}  // namespace
}  // namespace render_test
