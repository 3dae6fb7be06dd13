#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

// Two squares facing the camera, left red and right blue, each a sub-mesh of its own, after a
// first sub-mesh of `filler` vertices in flat triangles far behind the camera (drawn, never seen):
// the squares' indices must reach past them, whether they fit 16 bits or not, and each sub-mesh
// must start at its own triangles.
std::shared_ptr<Mesh> TwoSquaresAfter(uint32_t filler) {
    auto m = std::make_shared<Mesh>("two squares");
    for (uint32_t i = 0; i < filler; ++i) {
        // Distinct corners, so none is shared on the GPU; three in a row make no area.
        m->vertices.push_back(Vector3(0.001f * static_cast<float>(i), 0, -50));
        m->indices.push_back(i);
    }
    auto square = [&](float cx) {
        const auto base = static_cast<uint32_t>(m->vertices.size());
        for (Vector3 c : {Vector3(-0.3f, -0.3f, 0), Vector3(-0.3f, 0.3f, 0), Vector3(0.3f, 0.3f, 0),
                          Vector3(0.3f, -0.3f, 0)})
            m->vertices.push_back(c + Vector3(cx, 0, 0));
        // Both windings, so the square shows whichever way the culling faces.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u})
            m->indices.push_back(base + i);
    };
    square(-1.2f);
    square(1.2f);
    m->subMeshes = {{0, filler}, {filler, 12}, {filler + 12, 12}};
    m->Apply();
    return m;
}

TEST_F(GlTest, SubMeshesDrawTheirOwnTrianglesWhateverTheIndexWidth) {
    // No filler; indices near the top of 16 bits; indices past them.
    for (uint32_t unused : {0u, 65001u, 69999u}) {
        Engine::Get().Reset();
        MakeCamera({0, 0, 0}, Color::black());
        auto* go = GameObject::Create("squares");
        go->transform().setPosition({0, 0, 5});
        go->AddComponent<MeshFilter>()->sharedMesh = TwoSquaresAfter(unused);
        go->AddComponent<MeshRenderer>()->setSharedMaterials(
            {Material::Create("Wakeflip/Arrow", Color::green()), Material::Create("Wakeflip/Arrow", Color::red()),
             Material::Create("Wakeflip/Arrow", Color::blue())});
        Step();
        EXPECT_TRUE(Near(Pixel(kW / 2 - 20, kH / 2), Color::red())) << unused << " unused vertices";
        EXPECT_TRUE(Near(Pixel(kW / 2 + 20, kH / 2), Color::blue())) << unused << " unused vertices";
        EXPECT_TRUE(Near(Center(), Color::black())) << unused << " unused vertices";
        EXPECT_EQ(RenderSystem::instance()->lastStats().triangles, 8 + unused / 3) << unused << " unused vertices";
    }
}

}  // namespace
}  // namespace render_test
