/*
 * Runs the engine's camera and draw-list logic with no GPU, and checks view and projection maths,
 * culling, draw order and camera hooks. Each test builds its scene from game objects. Where
 * drawing matters, it calls Step() to run a frame and then reads what the render system recorded
 * in lastPasses(): one entry per camera drawn, with the items in draw order and a count of those
 * culled. The fixture installs the render system before a test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The null backend: everything but the pixels, so these run headless.
class RenderSystemTest : public testing_support::EngineTest {
  protected:
    // The base fixture comes up first, then the render system. Backend and Screen get the same
    // 400x800 size, and the expected screen points below are worked out from it: the centre is
    // (200, 400) and the top edge is y = 800.
    void SetUp() override {
        EngineTest::SetUp();
        rs = &RenderSystem::Install(std::make_unique<NullRenderBackend>(400, 800));
        Screen::SetSize(400, 800);
    }
    // The base teardown runs while the render system is still installed. After Uninstall, rs must
    // not be used.
    void TearDown() override {
        EngineTest::TearDown();
        RenderSystem::Uninstall();
    }
    // The pose is left at its default, and the culling and sorting tests count on that being the
    // origin looking down +z.
    static Camera* MakeCamera(float depth = 0) {
        auto* go = GameObject::Create("cam");
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    static MeshRenderer* MakeBox(const char* name, Vector3 pos, std::shared_ptr<Material> m, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().setPosition(pos);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({1, 1, 1});
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(m));
        return r;
    }
    // Names come in draw order. A pass that does not exist gives an empty list, just like a pass
    // that drew nothing, so check the pass count where the difference matters. The names are read
    // through the renderers, so the objects must still be alive.
    std::vector<std::string> Drawn(size_t pass = 0) {
        std::vector<std::string> names;
        if (pass >= rs->lastPasses().size()) return names;
        for (auto& item : rs->lastPasses()[pass].items)
            names.push_back(item.renderer->gameObject()->name);
        return names;
    }
    RenderSystem* rs = nullptr;
};

// The view matrix undoes the camera's pose (world position and rotation through its parents,
// scale left out) and flips z so the camera looks down its -z: a point ahead lands on -z at its
// distance, and the matrix is the inverse of the pose it undoes.
TEST_F(RenderSystemTest, TheViewMatrixUndoesTheCamerasPose) {
    struct Case {
        Vector3 parentPos, pos;
        Vector3 parentEuler, euler;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {3, -2, 40}, {0, 0, 0}, {12, -30, 5}},
        {{10, 5, -7}, {1, 2, 3}, {0, 90, 0}, {-25, 170, 33}},
        {{-4, 0, 900}, {0, 8, -14}, {15, 0, -10}, {40, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* parent = GameObject::Create("rig");
        parent->transform().setPosition(c.parentPos);
        parent->transform().setRotation(Quaternion::Euler(c.parentEuler.x, c.parentEuler.y, c.parentEuler.z));
        // The parent's scale moves the camera but must not stretch what it sees. In the third case
        // the local (1, 2, 3) doubles to (2, 4, 6), turns to (6, 4, -2) and lands at (16, 9, -9).
        parent->transform().setLocalScale({2, 2, 2});
        Camera* cam = MakeCamera();
        cam->transform().SetParent(&parent->transform(), false);
        cam->transform().setLocalPosition(c.pos);
        cam->transform().setLocalRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
        const Transform& t = cam->transform();
        const Matrix4x4 view = cam->worldToCameraMatrix();
        // Half a unit right, one down and seven ahead in the camera's own axes, so the view matrix
        // must give (0.5, -1, -7).
        const Vector3 ahead = t.position() + t.rotation() * Vector3(0.5f, -1.0f, 7.0f);
        const Vector3 v = view.MultiplyPoint3x4(ahead);
        EXPECT_NEAR(v.x, 0.5f, 1e-3f);
        EXPECT_NEAR(v.y, -1.0f, 1e-3f);
        EXPECT_NEAR(v.z, -7.0f, 1e-3f);
        const Matrix4x4 pose = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
        // The view is the z flip times the inverse pose, and the flip is its own inverse, so this
        // product must come out as the identity.
        const Matrix4x4 round = pose * Matrix4x4::Scale({1, 1, -1}) * view;
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(round(r, k), r == k ? 1.0f : 0.0f, 2e-4f) << r << "," << k;
        Object::Destroy(parent);
        Step();
    }
}

TEST_F(RenderSystemTest, ProjectionPutsPointsWhereAPlayerExpects) {
    Camera* cam = MakeCamera();
    cam->transform().setPosition({0, 2, -10});
    struct Case {
        Vector3 world;
        float sx, sy, depth;  // expected screen point; NAN: only the sign checks below
    } cases[] = {
        {{0, 2, 0}, 200, 400, 10},  // straight ahead: the centre of the screen
        {{0, 2, 90}, 200, 400, 100},
    };
    for (auto& c : cases) {
        // The z of a screen point is the distance ahead of the camera, not the world z: from z =
        // -10, a point at world z 90 has depth 100. ScreenToWorldPoint needs that depth to find
        // the way back.
        Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.sx, 1e-2) << c.world;
        EXPECT_NEAR(s.y, c.sy, 1e-2) << c.world;
        EXPECT_NEAR(s.z, c.depth, 1e-3) << c.world;
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR((back - c.world).magnitude(), 0.0f, 1e-3) << c.world;
    }
    EXPECT_GT(cam->WorldToScreenPoint({1, 2, 0}).x, 200);  // +x right
    EXPECT_GT(cam->WorldToScreenPoint({0, 3, 0}).y, 400);  // +y up
    EXPECT_LT(cam->WorldToScreenPoint({0, 2, -20}).z, 0);  // behind
    // The top edge of a 60 degree view at distance 10 is 10 * tan 30 above the axis.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2 + 10 * std::tan(30 * Mathf::Deg2Rad), 0}).y, 800, 0.05);
    Vector3 o, d;
    cam->ScreenPointToRay({200, 400}, o, d);
    EXPECT_NEAR((d - Vector3::forward()).magnitude(), 0.0f, 1e-4);
    // Turned to face +x, a point at +x is ahead.
    cam->transform().setRotation(Quaternion::Euler(0, 90, 0));
    // The camera still sits at (0, 2, -10), so this point is exactly 10 units along its new
    // forward axis.
    Vector3 s = cam->WorldToScreenPoint({10, 2, -10});
    EXPECT_NEAR(s.x, 200, 1e-2);
    EXPECT_NEAR(s.z, 10, 1e-3);
}

TEST_F(RenderSystemTest, CullsByLayerAndFrustumAndHonoursAReplacedCullingMatrix) {
    Camera* cam = MakeCamera();
    cam->cullingMask = ~(1 << 3);
    auto mat = Material::Create("Wakeflip/Lit");
    MakeBox("ahead", {0, 0, 10}, mat);
    MakeBox("hidden layer", {0, 0, 12}, mat, 3);
    MakeBox("behind", {0, 0, -10}, mat);
    MakeBox("beyond far", {0, 0, 2000}, mat);
    Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ahead"}));
    // Four boxes: one drawn, two outside the frustum. The one on layer 3 is dropped by the mask
    // and is not in this count.
    EXPECT_EQ(rs->lastPasses()[0].culled, 2);

    // A volume that takes in everything within about 50000 units, set just before culling.
    struct Wide : Component {
        void OnPreCull() override {
            Camera* c = GetComponent<Camera>();
            // The box at z = -10 is behind the camera, so the volume is shifted by half its depth,
            // 49999.5, to reach about equally far behind and ahead.
            Matrix4x4 p = Matrix4x4::Ortho(-99999, 99999, -99999, 99999, 0.001f, 99999);
            c->setCullingMatrix(p * Matrix4x4::Translate(Vector3(0, 0, -99999) / 2.0f) *
                                c->worldToCameraMatrix());
        }
    };
    cam->gameObject()->AddComponent<Wide>();
    Step();
    EXPECT_EQ(Drawn().size(), 3u);  // still not the other layer
    EXPECT_EQ(rs->lastPasses()[0].culled, 0);
    cam->ResetCullingMatrix();
    // Resetting the matrix would not last on its own: while enabled, the hook would replace it
    // again during the next Step.
    cam->gameObject()->GetComponent<Wide>()->setEnabled(false);
    Step();
    EXPECT_EQ(Drawn().size(), 1u);
}

TEST_F(RenderSystemTest, SortsOpaqueNearFirstAndTransparentByQueueThenFarFirst) {
    MakeCamera();
    auto opaque = Material::Create("Wakeflip/Lit");
    auto glass = Material::Create("Wakeflip/Unlit");
    auto late = Material::Create("Wakeflip/Unlit");
    // This box is the nearest of all at z = 4, yet must come last, because the queue is compared
    // before the distance.
    late->setRenderQueue(3100);
    auto background = Material::Create("Wakeflip/Lit");
    background->setRenderQueue(RenderQueue::Background);
    MakeBox("glass near", {0, 0, 5}, glass);
    MakeBox("opaque far", {0, 0, 30}, opaque);
    MakeBox("late near", {0, 0, 4}, late);
    MakeBox("glass far", {0, 0, 20}, glass);
    MakeBox("opaque near", {0, 0, 6}, opaque);
    MakeBox("sky", {0, 0, 50}, background);
    Step();
    // The sky is the farthest box but its queue puts it first. Among the opaque ones 6 comes
    // before 30, so the depth test can reject hidden pixels. Glass goes 20 before 5, since
    // blending needs what lies behind to be there already.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"sky", "opaque near", "opaque far", "glass far",
                                                 "glass near", "late near"}));
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderWithTheirHooksInOrder) {
    std::vector<std::string> calls;
    // All the hooks write to one shared list, which shows how the cameras' calls interleave. The
    // pointer is used unchecked, so it must be set before the first Step.
    struct Hooks : Component {
        std::vector<std::string>* calls = nullptr;
        std::string tag;
        void OnPreCull() override { calls->push_back(tag + " cull"); }
        void OnPreRender() override { calls->push_back(tag + " render"); }
    };
    // Created from the highest depth to the lowest, so drawing in creation order would fail the
    // checks.
    Camera* ui = MakeCamera(10);
    Camera* world = MakeCamera(0);
    Camera* bg = MakeCamera(-1);
    for (auto [cam, tag] : {std::pair{ui, "ui"}, {world, "world"}, {bg, "bg"}}) {
        auto* h = cam->gameObject()->AddComponent<Hooks>();
        h->calls = &calls;
        h->tag = tag;
    }
    Step();
    ASSERT_EQ(rs->lastPasses().size(), 3u);
    EXPECT_EQ(rs->lastPasses()[0].camera, bg);
    EXPECT_EQ(rs->lastPasses()[2].camera, ui);
    // Culling for every camera happens while building; each camera's pre-render comes right
    // before its own pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"bg cull", "world cull", "ui cull", "bg render",
                                               "world render", "ui render"}));
    // A disabled camera leaves no pass at all, rather than an empty one.
    world->setEnabled(false);
    Step();
    EXPECT_EQ(rs->lastPasses().size(), 2u);
}

}  // namespace
