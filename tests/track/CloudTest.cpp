// Clouds rise out of the horizon as the camera nears and go once passed; the start dock waits until
// the camera is past it.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/The.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/EngineFixture.h"
#include "track/Cloud.h"
#include "track/GenerateTrack.h"
#include "track/WaterDock.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Supplies a tagged main camera to move along z, and builders for the clouds and the curve they
// follow. Docks are made in the tests themselves.
class SceneryTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->AddComponent<engine::Camera>();
        cameraObject = camGo;
    }
    // Only the generator's horizon curve is wanted here, not a laid track: it is never woken.
    GenerateTrack* MakeGenerator(const engine::AnimationCurve& curve) {
        GameObject* go = GameObject::Create("Generator");
        // Must come before the component is added; on an active object the generator would wake at
        // once.
        go->SetActive(false);
        auto* gen = go->AddComponent<GenerateTrack>();
        gen->objectAppearCurve = curve;
        // Set by hand, because a generator that is not woken cannot register itself.
        The::generateTrack = gen;
        return gen;
    }
    Cloud* MakeCloud(float z, std::vector<std::shared_ptr<engine::Mesh>> meshes = {}) {
        // The cloud wakes when this function returns, with its filter and meshes assigned. Waking
        // picks the mesh and sets the first height, so a generator that should count has to be
        // made beforehand.
        engine::Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Cloud");
        go->transform().setPosition({30, 50, z});
        // The cloud sinks by moving this child. The root keeps its place, so the tests read the
        // child's local height.
        GameObject* gfx = GameObject::Create("Graphics", go);
        auto* filter = gfx->AddComponent<engine::MeshFilter>();
        filter->setSharedMesh(ownMesh);
        auto* cloud = go->AddComponent<Cloud>();
        cloud->filter = filter;
        cloud->randomMeshes = std::move(meshes);
        return cloud;
    }
    void CameraAt(float z) { cameraObject->transform().setPosition({0, 5, z}); }

    GameObject* cameraObject = nullptr;
    std::shared_ptr<engine::Mesh> ownMesh = std::make_shared<engine::Mesh>();
};

TEST_F(SceneryTest, CloudSinksByTheCurveWithDistanceAhead) {
    // The curve is read at (distance - 100) / 1900, held between 0 and 1, and its value times 300
    // is the drop. At 1050 ahead that is 950 / 1900 = 0.5, giving -150; at 6000 the input stays at
    // 1, giving -300.
    struct Case {
        engine::AnimationCurve curve;
        float ahead;     // cloud z - camera z
        float expected;  // local height of the graphics
    } cases[] = {
        {engine::AnimationCurve::Linear(0, 0, 1, 1), 0, 0},
        {engine::AnimationCurve::Linear(0, 0, 1, 1), 100, 0},
        {engine::AnimationCurve::Linear(0, 0, 1, 1), 1050, -150},
        {engine::AnimationCurve::Linear(0, 0, 1, 1), 2000, -300},
        {engine::AnimationCurve::Linear(0, 0, 1, 1), 6000, -300},
        {engine::AnimationCurve::Linear(0, 0, 1, 1), -40, 0},     // distance counts either way
        {engine::AnimationCurve::Constant(0, 1, 0.2f), 50, -60},  // a curve not 0 at 0 never rises fully
        {engine::AnimationCurve::Linear(0, 0.5f, 1, 0.5f), 3000, -150},
    };
    // The camera is off the origin so that using the cloud's own z instead of its distance would
    // give wrong heights.
    CameraAt(100);
    for (const Case& c : cases) {
        MakeGenerator(c.curve);
        Cloud* cloud = MakeCloud(100 + c.ahead);
        cloud->SetHeight();
        EXPECT_NEAR(cloud->filter->transform().localPosition().y, c.expected, 1e-3f) << "ahead " << c.ahead;
        // Sinking must not shift the graphics sideways.
        EXPECT_FLOAT_EQ(cloud->filter->transform().localPosition().x, 0.0f);
        engine::Object::Destroy(cloud->gameObject());
        engine::Object::Destroy(The::generateTrack->gameObject());
        // Lets both destructions finish, so the next case starts without the old cloud and curve.
        Step(1);
    }
}

TEST_F(SceneryTest, CloudRisesEveryFrameAndGoesOncePassed) {
    MakeGenerator(engine::AnimationCurve::Linear(0, 0, 1, 1));
    CameraAt(0);
    // A Ref, unlike a raw pointer, can be asked whether the object still exists after the cloud
    // removes itself.
    engine::Ref<Cloud> cloud = MakeCloud(1050);
    Step(1);
    EXPECT_NEAR(cloud->filter->transform().localPosition().y, -150.0f, 1e-3f) << "set at wake";
    CameraAt(475);  // 575 ahead: a quarter of the way from near to far
    Step(1);
    // (575 - 100) / 1900 = 0.25, and a quarter of 300 is 75.
    EXPECT_NEAR(cloud->filter->transform().localPosition().y, -75.0f, 1e-3f) << "after the frame's updates";
    CameraAt(1050);
    Step(1);
    EXPECT_TRUE(cloud.alive()) << "level with the camera";
    // The limit is strict: level with the camera stays, and the smallest step past it goes. A
    // float near 1050 still resolves 0.01, so the two positions really differ.
    CameraAt(1050.01f);
    Step(1);
    EXPECT_FALSE(cloud) << "passed";
}

TEST_F(SceneryTest, CloudDrawsOneOfItsRandomMeshesOrKeepsItsOwn) {
    MakeGenerator(engine::AnimationCurve::Linear(0, 0, 1, 1));
    CameraAt(0);
    Cloud* plain = MakeCloud(500);
    EXPECT_EQ(plain->filter->sharedMesh, ownMesh);

    std::vector<std::shared_ptr<engine::Mesh>> shapes = {
        std::make_shared<engine::Mesh>(), std::make_shared<engine::Mesh>(), std::make_shared<engine::Mesh>()};
    std::set<engine::Mesh*> seen;
    // If the shapes are drawn evenly, the chance that 60 draws miss one of the three is about 3 *
    // (2/3)^60, far below one in a billion, so the test does not fail by luck.
    for (int i = 0; i < 60; ++i) {
        Cloud* c = MakeCloud(500, shapes);
        engine::Mesh* m = c->filter->sharedMesh.get();
        ASSERT_TRUE(m == shapes[0].get() || m == shapes[1].get() || m == shapes[2].get());
        seen.insert(m);
    }
    EXPECT_EQ(seen.size(), 3u) << "every shape can be drawn";
}

TEST_F(SceneryTest, CloudWithoutGeneratorOrGraphicsKeepsAsBuilt) {
    CameraAt(0);
    // No generator is made here, so there is no curve to read. With the linear curve used above, a
    // cloud this far ahead would sit at -300 instead of 0.
    Cloud* cloud = MakeCloud(3000);
    Step(1);
    EXPECT_FLOAT_EQ(cloud->filter->transform().localPosition().y, 0.0f);

    engine::Engine::BuildScope scope;
    GameObject* bare = GameObject::Create("Bare cloud");
    bare->AddComponent<Cloud>();  // no filter: a log line, nothing else
}

TEST_F(SceneryTest, DockGoesOnlyOnceTheCameraIsFiveUnitsPast) {
    // The dock stands at z = 20, so these put the camera at -10, 20, 25, 25.01 and 60. Exactly
    // five units past still keeps it.
    struct Case {
        float cameraPast;
        bool kept;
    } cases[] = {{-30, true}, {0, true}, {5, true}, {5.01f, false}, {40, false}};
    for (const Case& c : cases) {
        GameObject* dock = GameObject::Create("Dock");
        dock->transform().setPosition({-1, 0, 20});
        dock->AddComponent<WaterDock>();
        engine::Ref<GameObject> ref = dock;
        CameraAt(20 + c.cameraPast);
        Step(2);
        EXPECT_EQ(ref.alive(), c.kept) << "camera " << c.cameraPast << " past";
        // A kept dock has to be cleared before the next case. The raw pointer may be used just
        // when the Ref says the object is alive.
        if (ref) engine::Object::Destroy(dock);
        Step(1);
    }
}

TEST_F(SceneryTest, NothingIsRemovedWithoutACamera) {
    engine::Object::Destroy(cameraObject);
    // The camera must really be gone before the scenery is made, or the first frame could still
    // measure against it.
    Step(1);
    GameObject* dock = GameObject::Create("Dock");
    // Far behind the origin, where a camera at z = 0 would be 500 units past and would remove both
    // dock and cloud.
    dock->transform().setPosition({0, 0, -500});
    dock->AddComponent<WaterDock>();
    engine::Ref<GameObject> ref = dock;
    engine::Ref<Cloud> cloud = MakeCloud(-500);
    Step(3);
    EXPECT_TRUE(ref.alive());
    EXPECT_TRUE(cloud.alive());
}

}  // namespace
