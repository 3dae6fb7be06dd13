// Canvases reach the screen through the renderer: one overlay pass after the 3D cameras, in sort
// order, with the atlas pages as textures the right way up.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class CanvasRendererTest : public ui_test::UiTest {
  protected:
    void TearDown() override {
        UiTest::TearDown();
        RenderSystem::Uninstall();
        window.reset();
    }
    static Camera* WorldCamera(Color clear) {
        GameObject* go = GameObject::Create("WorldCamera");
        Camera* cam = go->AddComponent<Camera>();
        cam->backgroundColor = clear;
        return cam;
    }
    std::unique_ptr<Window> window;
};

TEST_F(CanvasRendererTest, TheOverlayPassComesLastWithCanvasesInSortOrder) {
    RenderSystem::Install(std::make_unique<NullRenderBackend>(540, 960));
    WorldCamera(Color::blue());
    Canvas* top = MakeCanvas(3);
    Canvas* bottom = MakeCanvas(-1);
    Block(top->gameObject(), "A", {100, 100}, {50, 50});
    Block(bottom->gameObject(), "B", {100, 100}, {50, 50});
    Block(bottom->gameObject(), "C", {200, 100}, {50, 50})->color = Color(1, 1, 1, 0);  // not drawn at all
    Step();
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera->gameObject()->name, "WorldCamera");
    ASSERT_EQ(passes[1].camera, CanvasRenderer::overlayCamera());
    ASSERT_EQ(passes[1].items.size(), 2u);
    EXPECT_EQ(passes[1].items[0].renderer->gameObject(), bottom->gameObject());
    EXPECT_EQ(passes[1].items[1].renderer->gameObject(), top->gameObject());
    EXPECT_EQ(passes[1].items[0].mesh->triangleCount(), 2);  // the invisible image costs nothing
    // The world camera never draws interface meshes.
    for (const DrawItem& d : passes[0].items)
        EXPECT_EQ(dynamic_cast<const CanvasRenderer*>(d.renderer), nullptr);

    // A fully faded canvas drops out of the pass.
    top->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    Step();
    EXPECT_EQ(RenderSystem::instance()->lastPasses()[1].items.size(), 1u);
}

// The overlay camera's box spans a screen's worth of world units from the origin, where the world
// lies too: a boat or a wave there belongs to the world's view only, not to the interface's.
TEST_F(CanvasRendererTest, TheOverlayPassLeavesOutTheWorldInsideItsBox) {
    RenderSystem::Install(std::make_unique<NullRenderBackend>(540, 960));
    Camera* world = WorldCamera(Color::blue());
    world->transform().setPosition({0, 5, -20});
    Canvas* canvas = MakeCanvas(0);
    Block(canvas->gameObject(), "A", {100, 100}, {50, 50});
    for (const Vector3& at : {Vector3(3, 1, 0), Vector3(200, 300, 50), Vector3(0, 0, -50)}) {
        GameObject* boat = GameObject::Create("Boat");
        boat->transform().setPosition(at);
        boat->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({2, 2, 2});
        boat->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Lit"));
    }
    Step();
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    ASSERT_EQ(passes[1].camera, CanvasRenderer::overlayCamera());
    ASSERT_EQ(passes[1].items.size(), 1u);
    EXPECT_EQ(passes[1].items[0].renderer->gameObject(), canvas->gameObject());
    int boats = 0;
    for (const DrawItem& d : passes[0].items) boats += d.renderer->gameObject()->name == "Boat";
    EXPECT_GE(boats, 1);  // the world's camera still sees the one ahead of it
}

TEST_F(CanvasRendererTest, GlDrawsTheInterfaceOverTheWorld) {
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    o.vsync = false;
    window = Window::Create(o);
    ASSERT_TRUE(window) << "no GL context (ctest sets SDL_VIDEODRIVER=offscreen)";
    constexpr int kW = 108, kH = 192;
    auto owned = std::make_unique<GlRenderBackend>(*window, kW, kH);
    GlRenderBackend* gl = owned.get();
    ASSERT_TRUE(gl->ok());
    RenderSystem::Install(std::move(owned));
    WorldCamera(Color::blue());

    Canvas* canvas = MakeCanvas();
    canvas->referenceResolution = {kW, kH};  // one canvas unit per pixel
    RectTransform& left = CreateUiObject("Left", canvas->gameObject());
    left.Stretch();
    left.anchorMax.x = 0.5f;
    left.gameObject()->AddComponent<Image>()->color = Color::red();
    RectTransform& right = CreateUiObject("Right", canvas->gameObject());
    right.Stretch();
    right.anchorMin.x = 0.5f;
    right.gameObject()->AddComponent<Image>()->color = Color(0, 1, 0, 0.5f);
    // A button sprite has its darker lip at the bottom: a texture upside down would show it on top.
    RectTransform& button = Element(canvas->gameObject(), "Button", {0.5f, 0.5f}, {}, {90, 100});
    button.gameObject()->AddComponent<Image>()->SetSprite("button");

    Step();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(gl->ReadPixels(px, w, h));
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2]);
    };
    auto near = [](Color a, Color b) {
        return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
    };
    EXPECT_TRUE(near(at(5, 5), Color::red())) << at(5, 5);
    EXPECT_TRUE(near(at(kW - 5, 5), Color(0, 0.5f, 0.5f))) << at(kW - 5, 5);  // half green over blue
    Color lip = at(kW / 2, kH / 2 - 50 + 4), face = at(kW / 2, kH / 2 + 50 - 8);
    EXPECT_LT(lip.r, 0.8f) << lip;
    EXPECT_GT(face.r, 0.95f) << face;
}

}  // namespace
