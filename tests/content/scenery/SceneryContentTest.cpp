// The authored scenery: the sky, camera, clouds and dock drawn by the real renderer as the player
// sees them at the start of a run, and the wiring between the player's boat and the camera. The
// frame is saved as a PNG in the temp folder for a look by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "boats/PlayerControl.h"
#include "camera/GameCamera.h"
#include "content/scenery/SceneryContent.h"
#include "core/The.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "track/Background.h"
#include "track/Cloud.h"
#include "track/WaterDock.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;

namespace {

// Size of the rendered picture. Pixel computes its offsets from kW, so the backend has to be
// created with these same values.
constexpr int kW = 360, kH = 640;

// Handed to the background by BuildStart. The start-of-run test then compares the top of the view
// with its skyTop.
const LevelLook kLook{Color::FromHex(0x2f7fe0), Color::FromHex(0xcfeeff), Color::FromHex(0x1f9bd1),
                      Color::FromHex(0xe8f8ff), Color::white()};

// Tests that check objects and wiring use the plain engine fixture. The one that judges pixels
// calls StartGl first, then BuildStart, then Frame as often as it needs.
class SceneryContentTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Render settings and shader globals are static, so fog or colours set by an earlier test
        // would otherwise tint this one's picture.
        RenderSettings::Reset();
        Shader::ClearGlobals();
        Screen::SetSize(kW, kH);
    }
    void TearDown() override {
        testing_support::ClearListeners();
        // The scene is taken down while the renderer is still installed. The window goes last
        // because the backend was built on a reference to it.
        EngineTest::TearDown();
        if (gl) RenderSystem::Uninstall();
        window.reset();
    }
    bool StartGl() {
        WindowOptions o;
        // The window is tiny and hidden because the picture doesn't depend on it: the backend is
        // given kW by kH as its own size.
        o.width = 64;
        o.height = 64;
        o.hidden = true;
        o.vsync = false;
        window = Window::Create(o);
        if (!window) return false;
        auto b = std::make_unique<GlRenderBackend>(*window, kW, kH);
        gl = b.get();
        if (!gl->ok()) return false;
        // Ownership passes to RenderSystem here; gl remains as a borrowed pointer through which
        // Frame reads the pixels.
        RenderSystem::Install(std::move(b));
        return true;
    }
    // Each call also moves the game on by 0.02 s, so two calls in a row show different moments,
    // not the same picture twice.
    std::vector<uint8_t> Frame() {
        Step(1, 0.02f);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(gl->ReadPixels(px, w, h));
        return px;
    }
    static Color Pixel(const std::vector<uint8_t>& px, int x, int y) {
        // Four bytes a pixel, rows of kW, row 0 at the bottom of the view. Pixel (180, 20) starts
        // at (20 * 360 + 180) * 4 = 29520.
        const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
        return {px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1.0f};
    }
    // Sums the differences of the three colour channels, giving 0 for equal colours and 3 for
    // black against white. A limit of 0.15 is passed by 39 steps out of 255, whether in one
    // channel or as 13 in each.
    static float Diff(const Color& a, const Color& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }
    // The start of a run: sky, bend, camera behind a boat at the origin, water, dock and clouds.
    void BuildStart(bool withDock) {
        scenery::BuildCurvedWorld();
        GameObject* bg = scenery::BuildBackground();
        bg->GetComponent<Background>()->SetLook(kLook);
        RenderSettings::fog = true;
        RenderSettings::fogStartDistance = 40.0f;
        RenderSettings::fogEndDistance = 260.0f;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
        sun->AddComponent<Light>();
        GameObject* water = GameObject::Create("Water");
        water->transform().setPosition({0, 0, 150});
        water->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::PlaneGrid(60, 400, 6, 40);
        water->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Water"));
        boat = GameObject::Create("Boat");
        boat->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({1.2f, 0.6f, 2.6f});
        boat->AddComponent<MeshRenderer>()->setSharedMaterial(
            Material::Create("Wakeflip/Lit", Color::FromHex(0xff5a3c)));
        boat->transform().setPosition({0, 0.3f, 0});
        if (withDock) scenery::Dock()->Instantiate({-1, 0, 0.5f}, Quaternion::identity());
        // Clouds alternate sides while moving outwards, upwards and away: the first is at (20, 45,
        // 40), the second at (-23, 46, 85) and the twelfth at (-53, 56, 535). The index wraps
        // round the set, so templates repeat when there are fewer than twelve.
        int side = 1;
        for (int i = 0; i < 12; ++i) {
            const auto& set = scenery::Clouds();
            GameObject* c = set[i % set.size()]->Instantiate(
                {side * (20.0f + 3 * i), 45.0f + i, 40.0f + 45.0f * i}, Quaternion::identity());
            // A scale of -1 in x mirrors the clouds on the left, so a repeated template doesn't
            // look the same on both sides.
            c->transform().setLocalScale({static_cast<float>(side), 1, 1});
            side = -side;
        }
        camera = scenery::BuildGameCamera({0, 4, -9})->GetComponent<GameCamera>();
    }

    std::unique_ptr<Window> window;
    // Null until StartGl runs, so Frame can't be used before it.
    GlRenderBackend* gl = nullptr;
    GameObject* boat = nullptr;
    // Set by BuildStart, and used to switch on the boost overlay later in the same test.
    GameCamera* camera = nullptr;
};

TEST_F(SceneryContentTest, CloudsAndDockAreWholeTemplates) {
    const auto& white = scenery::Clouds();
    ASSERT_GE(white.size(), 3u);
    // A set drops repeated names, so its size equals the template count only if each template has
    // a name of its own.
    std::set<std::string> names;
    for (const auto& t : white) {
        GameObject* go = t->Instantiate();
        ASSERT_TRUE(go);
        names.insert(go->name);
        Cloud* cloud = go->GetComponent<Cloud>();
        ASSERT_TRUE(cloud) << go->name;
        ASSERT_TRUE(cloud->filter) << go->name;
        EXPECT_EQ(cloud->randomMeshes.size(), 3u);
        for (const auto& m : cloud->randomMeshes)
            EXPECT_TRUE(m && m->IsValid() && m->triangleCount() > 50) << go->name;
    }
    EXPECT_EQ(names.size(), white.size()) << "distinct shapes";
    // Compares addresses, not contents: asking again for the same tint must hand back the same
    // list, while another tint must get a separate one.
    EXPECT_EQ(&scenery::Clouds(), &white) << "built once per tint";
    EXPECT_NE(&scenery::Clouds(Color::FromHex(0xffc2e2)), &white);

    GameObject* dock = scenery::Dock()->Instantiate();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->GetComponent<WaterDock>());
}

TEST_F(SceneryContentTest, TheBuiltCameraIsTheOneTheBoatsBoostAndGoesWithItsObject) {
    GameObject* camGo = scenery::BuildGameCamera({0, 4, -9});
    auto* gc = camGo->GetComponent<GameCamera>();
    // Checked with no frame run in between, so the camera has to register itself while it is being
    // built.
    ASSERT_EQ(The::gameCamera.get(), gc);
    The::gameCamera->BoostParticles(3);
    EXPECT_TRUE(gc->boostEffect3->activeSelf());
    EXPECT_FALSE(gc->boostEffect1->activeSelf());
    EXPECT_TRUE(gc->speedUpRunning());
    Object::Destroy(camGo);
    Step(1);
    // Nothing in this test clears The::gameCamera. It has to read as empty by itself once the
    // frame after Destroy has passed.
    EXPECT_FALSE(The::gameCamera) << "a camera that is gone reads as none to the boats";
}

TEST_F(SceneryContentTest, DressingASceneAddsTheSkyCameraAndTheCameraParts) {
    // A scene builder's own camera and sky, woken before they are dressed.
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->backgroundColor = Color::FromHex(0xbfe6f5);
    auto* gc = camGo->AddComponent<GameCamera>();
    GameObject* skyGo = GameObject::Create("Background");
    auto* bg = skyGo->AddComponent<Background>();
    // Starts out pointing at the world camera, so the checks below can tell that DressScene
    // replaced it.
    bg->cam = cam;

    scenery::DressScene(camGo, skyGo);
    ASSERT_TRUE(bg->cam && bg->skyGradient);
    EXPECT_NE(bg->cam.get(), cam) << "the sky has its own camera behind the world";
    // The sky camera's lower depth makes it draw first. The world camera then clears depth alone,
    // which keeps the sky's colours behind the world.
    EXPECT_LT(bg->cam->depth, cam->depth);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
    // The two masks must not overlap on the sky layer: the world camera has that bit off and the
    // sky camera has no other bit on. Otherwise the sky would be drawn a second time with the
    // world, or the world with the sky.
    EXPECT_EQ(cam->cullingMask & (1 << scenery::kSkyLayer), 0);
    EXPECT_EQ(bg->cam->cullingMask, 1 << scenery::kSkyLayer);
    ASSERT_TRUE(gc->boostEffect1 && gc->boostEffect2 && gc->boostEffect3);
    EXPECT_FALSE(gc->boostEffect1->activeSelf() || gc->boostEffect2->activeSelf() ||
                 gc->boostEffect3->activeSelf());
    EXPECT_TRUE(gc->finishlineEffect && gc->levelUpEffect && gc->challengeCompleteEffect);

    scenery::DressScene(nullptr, nullptr);  // logged, nothing else
}

TEST_F(SceneryContentTest, StartOfARunShowsSkyGradientWaterDockAndClouds) {
    ASSERT_TRUE(StartGl()) << "no GL context (SDL_VIDEODRIVER=offscreen is set by ctest)";
    BuildStart(true);
    std::vector<uint8_t> px = Frame();
    // Five more frames after the first, so the picture judged is the sixth, 0.12 s into the scene,
    // when its components have had time to start and settle.
    for (int i = 0; i < 5; ++i)
        px = Frame();

    // Rows run from the bottom: the top of the view is the tinted gradient, and the sky's lower part
    // shades down towards the clear colour.
    Color top = Pixel(px, kW / 2, kH - 3);
    EXPECT_LT(Diff(top, kLook.skyTop), 0.25f) << top.r << " " << top.g << " " << top.b;
    // The water fills the bottom of the view in its own colour family (blue over red).
    Color low = Pixel(px, kW / 2, 20);
    // Compares two channels rather than an exact colour, because light, fog and foam shift the
    // shade of the water.
    EXPECT_GT(low.b, low.r + 0.1f);

    EXPECT_TRUE(Screenshot::WritePng(testing_support::GalleryPicture("wakeflip-scenery-start.png"), px, kW, kH));

    // The dock stands at the boat's left: removing it changes that part of the picture.
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Untagged"))
        if (go->name == "WaterDock") Object::Destroy(go);
    std::vector<uint8_t> noDock = Frame();
    // The frame before lets the removal take effect; this second one supplies the picture that is
    // compared.
    noDock = Frame();
    // Counts just the lower left quarter, where the dock stands: 180 by 320, or 57600 pixels. The
    // 800 asked for is about 1.4% of them, and changes elsewhere in the view don't count.
    int changed = 0;
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW / 2; ++x)
            if (Diff(Pixel(px, x, y), Pixel(noDock, x, y)) > 0.15f) ++changed;
    EXPECT_GT(changed, 800) << "the dock is in view";

    // A top boost's overlay draws its speed lines over the view (shown without the widening, so
    // only the overlay differs).
    camera->EnableBoostEffect(3);
    std::vector<uint8_t> boosted;
    // Twelve frames give the overlay 0.24 s to get going; the last one is kept.
    for (int i = 0; i < 12; ++i)
        boosted = Frame();
    EXPECT_TRUE(Screenshot::WritePng(
        testing_support::GalleryPicture("wakeflip-scenery-boost.png"), boosted, kW, kH));
    // Compares with noDock and not px, because the dock is gone from the boosted picture as well
    // and would otherwise count as a change. Every second pixel is sampled both ways, so 100 hits
    // stand for roughly 400 pixels. The limit of 0.3 is twice the dock's, so slight shifts in
    // shade don't pass as streaks.
    int streaks = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = 0; x < kW; x += 2)
            if (Diff(Pixel(boosted, x, y), Pixel(noDock, x, y)) > 0.3f) ++streaks;
    EXPECT_GT(streaks, 100);
}

}  // namespace
