#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

// A sky camera far below the world, clearing the screen and blending a gradient-like sprite over
// it, then the world's camera clearing depth only: the sky pass is drawn after the world's opaque
// draws, on the far plane. The same scene with the world's camera clearing nothing (its depth is
// already clear: the sky writes none) keeps the old order, and must give the same pixels.
class BackgroundPassTest : public GlTest {
  protected:
    void Build(bool opaqueInSky) {
        Camera* sky = MakeCamera({0, -500, 0}, Color(0.9f, 0.8f, 0.3f), -10.0f);
        sky->cullingMask = 1 << 12;
        auto* spriteGo = GameObject::Create("sky sprite");
        spriteGo->layer = 12;
        spriteGo->transform().setPosition({0, -500, 20});
        auto* sprite = spriteGo->AddComponent<SpriteRenderer>();
        sprite->size = {60, 60};
        sprite->color = Color(0.1f, 0.3f, 0.9f, 0.6f);
        if (opaqueInSky) MakeBox({3, -500, 15}, Material::Create("Wakeflip/Arrow", Color::green()), 2.0f, 12);

        world = MakeCamera({0, 0, 0}, Color::black(), 0.0f);
        world->cullingMask = ~(1 << 12);
        world->clearFlags = CameraClearFlags::Depth;
        // Opaque shapes covering part of the view, one lit and faceted, and a blended one reaching
        // over the sky.
        MakeBox({-1.0f, 0, 6}, Material::Create("Wakeflip/Arrow", Color::red()), 2.0f);
        MakeBox({1.5f, -1.0f, 8}, Material::Create("Wakeflip/Lit", Color(0.4f, 0.9f, 0.5f)), 2.0f);
        // Farther from the world's camera than the sky sprite is from its own: only the far plane
        // keeps the sky behind it.
        MakeBox({-4.0f, 6.0f, 40}, Material::Create("Wakeflip/Arrow", Color::white()), 6.0f);
        auto glass = Material::Create("Wakeflip/Sprite", Color(1, 1, 1, 0.5f));
        auto* glassGo = GameObject::Create("glass");
        glassGo->transform().setPosition({1.0f, 1.5f, 5});
        auto* pane = glassGo->AddComponent<SpriteRenderer>();
        pane->size = {2.5f, 2.0f};
        pane->color = Color(1.0f, 0.2f, 0.6f, 0.5f);
        RenderSettings::ambientLight = Color(0.5f, 0.5f, 0.5f);
    }
    Camera* world = nullptr;
};

TEST_F(BackgroundPassTest, TheSkyDrawnAfterTheWorldGivesTheSamePixels) {
    Build(false);
    const std::vector<uint8_t> reordered = StepAndRead();
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_TRUE(passes[0].drawnBehindNext);
    EXPECT_EQ(passes[1].behind, &passes[0]);

    world->clearFlags = CameraClearFlags::Nothing;
    const std::vector<uint8_t> inOrder = StepAndRead();
    const auto& plain = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_FALSE(plain[0].drawnBehindNext);
    EXPECT_EQ(plain[1].behind, nullptr);
    ASSERT_EQ(reordered.size(), inOrder.size());
    EXPECT_TRUE(reordered == inOrder) << "the sky drawn last changed the picture";

    // The picture holds all three: sky (blended over its clear colour), world and the pane.
    EXPECT_TRUE(Near(Pixel(2, kH - 3), Color(0.1f * 0.6f + 0.9f * 0.4f, 0.3f * 0.6f + 0.8f * 0.4f,
                                             0.9f * 0.6f + 0.3f * 0.4f)));
    EXPECT_TRUE(Near(Pixel(kW / 2 - 10, kH / 2), Color::red()));
    EXPECT_TRUE(Near(Pixel(18, 66), Color::white()));
}

TEST_F(BackgroundPassTest, ABackgroundWithOpaqueDrawsKeepsItsPlace) {
    // Opaque draws in the sky pass were depth-tested among themselves: on one far plane they
    // could not be, so that pass is drawn first as before.
    Build(true);
    StepAndRead();
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[0].drawnBehindNext);
    EXPECT_EQ(passes[1].behind, nullptr);
}

// An overlay camera clearing only depth and drawing only blended sprites writes no depth and
// tests against a cleared buffer, which passes everything: unless a later pass reads that depth,
// the clear and the test can both go, and the pixels must stay those of the pass drawn in full.
class OverlayDepthTest : public GlTest {
  protected:
    void Build(bool opaqueInOverlay) {
        Camera* world = MakeCamera({0, 0, 0}, Color(0.1f, 0.2f, 0.3f), 0.0f);
        world->cullingMask = ~(1 << 12 | 1 << 13);
        MakeBox({0, 0, 6}, Material::Create("Wakeflip/Arrow", Color::red()), 2.0f);
        overlay = MakeCamera({0, 100, 0}, Color::black(), 1.0f);
        overlay->clearFlags = CameraClearFlags::Depth;
        overlay->cullingMask = 1 << 12;
        // Farther from its camera than the world's box is from the world's camera: a depth test
        // against the world's depth would hide it.
        auto* go = GameObject::Create("pane");
        go->layer = 12;
        go->transform().setPosition({0.5f, 100.5f, 30});
        auto* pane = go->AddComponent<SpriteRenderer>();
        pane->size = {12, 12};
        pane->color = Color(0.2f, 0.9f, 0.4f, 0.5f);
        if (opaqueInOverlay) MakeBox({-8, 100, 30}, Material::Create("Wakeflip/Arrow", Color::blue()), 4.0f, 12);
    }
    // The last frame's passes drawn again with every pass clearing and testing depth as it says.
    std::vector<uint8_t> DrawnInFull() {
        std::vector<CameraPass> passes = RenderSystem::instance()->BuildPasses();
        for (CameraPass& p : passes)
            p.depthUnused = false;
        LightingState lighting;
        lighting.lightColor = Color::black();
        lighting.ambient = RenderSettings::ambientLight;
        gl->BeginFrame(lighting);
        for (const CameraPass& p : passes)
            gl->DrawPass(p);
        gl->EndFrame();
        return Pixels();
    }
    Camera* overlay = nullptr;
};

TEST_F(OverlayDepthTest, ABlendedOverlayLastOnTheScreenNeitherClearsNorTestsDepth) {
    Build(false);
    const std::vector<uint8_t> skipped = StepAndRead();
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[0].depthUnused) << "the world's camera clears the screen and draws opaque";
    EXPECT_TRUE(passes[1].depthUnused);
    EXPECT_TRUE(Near(Center(), Color(0.6f, 0.45f, 0.2f))) << "the pane blended over the red box";
    EXPECT_TRUE(skipped == DrawnInFull()) << "leaving out the overlay's depth changed the picture";
}

TEST_F(OverlayDepthTest, TheOverlayKeepsItsDepthWhenALaterPassReadsIt) {
    Build(false);
    // A third camera that clears nothing draws a box behind where the world's box stands: only
    // the overlay's depth clear lets it show.
    Camera* late = MakeCamera({0, 0, 0}, Color::black(), 2.0f);
    late->clearFlags = CameraClearFlags::Nothing;
    late->cullingMask = 1 << 13;
    MakeBox({-1.2f, 0, 10}, Material::Create("Wakeflip/Arrow", Color::white()), 2.0f, 13);
    const std::vector<uint8_t> px = StepAndRead();
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_FALSE(passes[1].depthUnused);
    EXPECT_TRUE(Near(Pixel(kW / 2 - 6, kH / 2 - 3), Color::white()));
    EXPECT_TRUE(px == DrawnInFull());
}

TEST_F(OverlayDepthTest, AnOverlayWithOpaqueDrawsKeepsItsDepth) {
    Build(true);
    StepAndRead();
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_FALSE(passes[1].depthUnused);
}

}  // namespace
}  // namespace render_test
