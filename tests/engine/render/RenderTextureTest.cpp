// Cameras that draw into a RenderTexture: on GLES 3 and on the desktop GL 3.3 core fallback the
// picture lands in the texture (read back from the GPU), drawn before the screen's cameras, with
// the camera's own light, and limited to its layers; the null backend keeps the passes as data.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderTexture.h"
#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

constexpr int kPreview = Camera::kPreviewLayer;

std::shared_ptr<Material> Flat(const Color& c) {
    return Material::Create("Wakeflip/Arrow", c);  // opaque and unlit
}

// Pixel (x, y) from the bottom left of a texture's GPU picture.
Color TexturePixel(GlRenderBackend& gl, const RenderTexture& rt, int x, int y) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(gl.ReadPixels(rt, px, w, h));
    if (x < 0 || y < 0 || x >= w || y >= h || px.empty()) return Color::clear();
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

// The same checks on both kinds of context the window may give.
class RenderTextureGl : public testing_support::EngineTest, public ::testing::WithParamInterface<bool> {
  protected:
    static constexpr int kW = 64, kH = 96;

    void SetUp() override {
        EngineTest::SetUp();
        RenderSettings::Reset();
        Shader::ClearGlobals();
        // Read when the window is made; each test runs in a process of its own.
        if (GetParam())
            setenv("WAKEFLIP_GL", "core", 1);
        else
            unsetenv("WAKEFLIP_GL");
        WindowOptions o;
        o.width = o.height = 64;
        o.hidden = true;
        o.vsync = false;
        window = Window::Create(o);
        ASSERT_TRUE(window) << "no GL context (SDL_VIDEODRIVER=offscreen is set by ctest)";
        if (GetParam() && window->isGles()) GTEST_SKIP() << "this driver offers no desktop GL 3.3 core";
        auto b = std::make_unique<GlRenderBackend>(*window, kW, kH);
        gl = b.get();
        ASSERT_TRUE(gl->ok());
        RenderSystem::Install(std::move(b));
    }
    void TearDown() override {
        EngineTest::TearDown();
        RenderSystem::Uninstall();
        window.reset();
        unsetenv("WAKEFLIP_GL");
    }
    static Camera* MakeCamera(const Vector3& pos, const Color& clear, float depth = 0.0f) {
        auto* go = GameObject::Create("camera");
        go->transform().setPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = clear;
        cam->depth = depth;
        return cam;
    }
    static MeshRenderer* MakeBox(const Vector3& pos, std::shared_ptr<Material> mat, float size, int layer) {
        auto* go = GameObject::Create("box");
        go->layer = layer;
        go->transform().setPosition(pos);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({size, size, size});
        go->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
        return go->GetComponent<MeshRenderer>();
    }
    Color ScreenPixel(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(gl->ReadPixels(px, w, h));
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }

    std::unique_ptr<Window> window;
    GlRenderBackend* gl = nullptr;
};

TEST_P(RenderTextureGl, TheCameraDrawsItsLayerIntoTheTextureAndTheScreenShowsItTheSameFrame) {
    const Color fill(1, 0, 1, 1);  // what the texture holds before any camera drew into it
    auto rt = RenderTexture::Create(32, 32, fill);
    // The texture's camera has the higher depth, yet draws first: the screen shows this frame.
    Camera* texCam = MakeCamera({0, 0, -20}, Color(0, 0, 1, 1), 5);
    texCam->targetTexture = rt;
    texCam->cullingMask = 1 << kPreview;
    MakeBox({0, 0, -15}, Flat(Color::red()), 1.0f, kPreview);
    MakeBox({0, 0, -15}, Flat(Color::green()), 3.0f, 0);  // in front of it, but on another layer

    // The screen camera looks at a board that shows the texture; the preview layer is not its.
    MakeCamera({0, 0, 0}, Color::black(), 0);
    auto board = Material::Create("Wakeflip/Arrow", Color::white());
    board->setMainTexture(rt);
    MakeBox({0, 0, 3}, board, 1.5f, 0);
    MakeBox({0, 0, 10}, Flat(Color::red()), 1.0f, kPreview);  // in view, but the screen never draws it

    Step();
    EXPECT_TRUE(Near(TexturePixel(*gl, *rt, 16, 16), Color::red()));
    EXPECT_TRUE(Near(TexturePixel(*gl, *rt, 1, 1), Color(0, 0, 1)));
    EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2), Color::red())) << "the board shows this frame's picture";
    EXPECT_TRUE(Near(ScreenPixel(kW / 2, kH / 2 + 20), Color(0, 0, 1)));
    EXPECT_TRUE(Near(ScreenPixel(2, 2), Color::black()));
    EXPECT_EQ(RenderSystem::instance()->lastStats().texturePasses, 1);

    // A view rect is a part of the texture; the rest keeps what was there (here: the fill).
    auto fresh = RenderTexture::Create(32, 32, fill);
    texCam->targetTexture = fresh;
    texCam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    Step();
    EXPECT_TRUE(Near(TexturePixel(*gl, *fresh, 4, 16), fill));
    EXPECT_TRUE(Near(TexturePixel(*gl, *fresh, 30, 30), Color(0, 0, 1)));
    EXPECT_TRUE(Near(TexturePixel(*gl, *fresh, 24, 16), Color::red())) << "the box sits in the half's middle";
}

TEST_P(RenderTextureGl, AModelInATextureKeepsItsOwnLightWhateverTheScenesLightAndFog) {
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::green();
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 1;
    const Color albedo(0.2f, 0.4f, 0.6f);
    auto rt = RenderTexture::Create(16, 16);
    Camera* texCam = MakeCamera({0, 0, -20}, Color::clear(), 0);
    texCam->targetTexture = rt;
    texCam->cullingMask = 1 << kPreview;
    MakeBox({0, 0, -15}, Material::Create("Wakeflip/Lit", albedo), 1.0f, kPreview);
    struct Case {
        const char* what;
        std::optional<CameraLighting> own;
        Color want;
    } cases[] = {
        {"the scene's: fogged over", std::nullopt, Color::green()},
        {"unlit: white ambient, no light", CameraLighting{{0, 0, 1}, Color::black(), Color::white()}, albedo},
        // Straight at the face the camera sees: ambient 0.5 plus light 0.25.
        {"own light", CameraLighting{{0, 0, 1}, Color(0.25f, 0.25f, 0.25f), Color(0.5f, 0.5f, 0.5f)},
         albedo * 0.75f},
        {"own light from behind", CameraLighting{{0, 0, -1}, Color::white(), Color(0.5f, 0.5f, 0.5f)},
         albedo * 0.5f},
    };
    for (const Case& c : cases) {
        texCam->ownLighting = c.own;
        Step();
        Color got = TexturePixel(*gl, *rt, 8, 8);
        EXPECT_TRUE(Near(got, c.want)) << c.what;
        EXPECT_NEAR(got.a, 1.0f, 0.01f) << c.what;
        EXPECT_NEAR(TexturePixel(*gl, *rt, 0, 0).a, 0.0f, 0.01f) << "a clear background stays see-through";
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderTextureGl, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlCore" : "Gles3"; });

}  // namespace
}  // namespace render_test

namespace {

using namespace engine;

class RenderTextureNull : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RenderSystem::Install(std::make_unique<NullRenderBackend>(400, 800));
    }
    void TearDown() override {
        EngineTest::TearDown();
        RenderSystem::Uninstall();
    }
};

TEST_F(RenderTextureNull, PassesIntoTexturesComeFirstAtTheTexturesSizeAndOnlyWithTheirLayer) {
    auto* screenGo = GameObject::Create("screen");
    screenGo->transform().setPosition({0, 0, -10});
    Camera* screen = screenGo->AddComponent<Camera>();
    screen->depth = -5;
    auto* texGo = GameObject::Create("preview");
    texGo->transform().setPosition({0, 0, -10});
    Camera* tex = texGo->AddComponent<Camera>();
    tex->depth = 50;
    const Color fill(0.1f, 0.2f, 0.3f, 0.0f);
    tex->targetTexture = RenderTexture::Create(128, 64, fill);
    tex->cullingMask = 1 << Camera::kPreviewLayer;
    tex->rect = {0.25f, 0.0f, 0.5f, 1.0f};
    tex->ownLighting = CameraLighting{{0, -1, 0}, Color::white(), Color::black()};
    auto mat = Material::Create("Wakeflip/Lit", Color::red());
    auto* model = GameObject::Create("model");
    model->layer = Camera::kPreviewLayer;
    model->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({1, 1, 1});
    model->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    auto* world = GameObject::Create("world");
    world->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({1, 1, 1});
    world->AddComponent<MeshRenderer>()->setSharedMaterial(mat);

    Engine::Get().Frame(1.0f / 60.0f);
    const auto& passes = RenderSystem::instance()->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    const CameraPass& first = passes[0];
    EXPECT_EQ(first.camera, tex) << "a texture's camera draws before the screen's, whatever its depth";
    EXPECT_EQ(first.target, tex->targetTexture.get());
    EXPECT_EQ(first.viewportX, 32);
    EXPECT_EQ(first.viewportWidth, 64);
    EXPECT_EQ(first.viewportHeight, 64);
    EXPECT_FLOAT_EQ(tex->aspect(), 1.0f) << "the aspect follows the texture, not the 400x800 screen";
    ASSERT_EQ(first.items.size(), 1u);
    EXPECT_EQ(first.items[0].renderer->gameObject(), model);
    ASSERT_TRUE(first.lighting.has_value());
    EXPECT_FALSE(first.lighting->fog);
    EXPECT_EQ(first.lighting->ambient, Color::black());

    const CameraPass& second = passes[1];
    EXPECT_EQ(second.target, nullptr);
    EXPECT_EQ(second.viewportWidth, 400);
    EXPECT_FALSE(second.lighting.has_value());
    ASSERT_EQ(second.items.size(), 1u) << "the screen's camera leaves the preview layer out by default";
    EXPECT_EQ(second.items[0].renderer->gameObject(), world);
    EXPECT_EQ(RenderSystem::instance()->lastStats().texturePasses, 1);
    // Nothing draws pixels here: the texture keeps what it was made with.
    EXPECT_EQ(tex->targetTexture->GetPixel(64, 32), Color::FromBytes(26, 51, 77, 0));

    // Screen points of a texture's camera are pixels of its texture.
    Vector3 p = tex->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(p.x, 64.0f, 1e-3f);
    EXPECT_NEAR(p.y, 32.0f, 1e-3f);
}

TEST(RenderTextureSize, StaysWithinOneAndTheLimit) {
    struct Case {
        int w, h, wantW, wantH;
    } cases[] = {{0, -3, 1, 1}, {100, 50, 100, 50}, {100000, 8, RenderTexture::kMaxSize, 8}};
    for (const Case& c : cases) {
        RenderTexture rt(c.w, c.h);
        EXPECT_EQ(rt.width(), c.wantW);
        EXPECT_EQ(rt.height(), c.wantH);
        EXPECT_EQ(rt.GetPixel(0, 0), Color::clear());
    }
}

}  // namespace
