// Placing an interface element over a world point, with and without clamping to the canvas.

#include <gtest/gtest.h>

#include "camera/CameraTarget.h"
#include "camera/CoinAddEffect.h"
#include "camera/GameCamera.h"
#include "camera/WorldToCanvasRect.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// These tests check how a world point seen by a perspective camera becomes a position on a 1080 by
// 1920 canvas. The fixture builds one camera and one follower after the engine's own setup, and
// each test then picks the follower's target. Some tests ask for the canvas position directly,
// while others step the engine and read where the moved element ended up.
class WorldToCanvasRectTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Screen and canvas share one size, so 20 world units of height fill 1920 canvas units: 96
        // per world unit at depth 10.
        engine::Screen::SetSize(1080, 1920);
        auto* camGo = GameObject::Create("Camera");
        cam = camGo->AddComponent<engine::Camera>();
        cam->fieldOfView = 90.0f;  // at 10 units ahead the view is 20 tall and 11.25 wide
        auto* ui = GameObject::Create("Counter");
        follower = ui->AddComponent<WorldToCanvasRect>();
        follower->viewCamera = cam;
        follower->canvasRect = {1080, 1920};
    }
    void TearDown() override {
        EngineTest::TearDown();
    }
    engine::Camera* cam = nullptr;
    WorldToCanvasRect* follower = nullptr;
};

// Canvas positions are measured from the centre with y upwards. At depth 10, a height of 5 gives 5
// * 96 = 480; a height of 30 gives 2880, which clamping cuts to the half height, 960.
TEST_F(WorldToCanvasRectTest, FixedPointsLandWhereTheCameraSeesThem) {
    struct Case {
        Vector3 world;
        bool clamp;
        Vector2 canvas;
    } cases[] = {
        {{0, 0, 10}, false, {0, 0}},
        {{0, 5, 10}, false, {0, 480}},
        {{2.8125f, -10, 10}, false, {270, -960}},
        {{0, 30, 10}, false, {0, 2880}},
        {{0, 30, 10}, true, {0, 960}},
        {{-40, 0, 10}, true, {-540, 0}},
    };
    follower->followType = WorldToCanvasRect::FollowType::Vector3;
    for (const Case& c : cases) {
        follower->vectorTarget = c.world;
        follower->clamp = c.clamp;
        Vector2 p;
        ASSERT_TRUE(follower->CanvasPosition(p));
        EXPECT_NEAR(p.x, c.canvas.x, 0.5f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(p.y, c.canvas.y, 0.5f) << c.world.x << "," << c.world.y;
    }
}

// Dividing by the negative depth would mirror the point, turning 5 above into -480, so the sign of
// y is what matters here.
TEST_F(WorldToCanvasRectTest, PointBehindTheCameraStaysOnItsOwnSide) {
    follower->followType = WorldToCanvasRect::FollowType::Vector3;
    follower->vectorTarget = {0, 5, -10};  // above and behind
    follower->clamp = true;
    Vector2 p;
    ASSERT_TRUE(follower->CanvasPosition(p));
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LE(p.y, 960.0f);
}

TEST_F(WorldToCanvasRectTest, FollowsAMovingTransformAfterUpdates) {
    auto* boat = GameObject::Create("Boat");
    boat->transform().setPosition({0, 5, 10});
    auto* label = GameObject::Create("Label");
    // The non-zero z shows that following changes only x and y and keeps the element's own depth.
    label->transform().setLocalPosition({0, 0, 3});
    follower->transformTarget = &boat->transform();
    follower->rect = &label->transform();
    Step(1);
    EXPECT_NEAR(label->transform().localPosition().y, 480, 0.5f);
    EXPECT_FLOAT_EQ(label->transform().localPosition().z, 3.0f);
    boat->transform().setPosition({0, -5, 10});
    Step(1);
    EXPECT_NEAR(label->transform().localPosition().y, -480, 0.5f);

    // The target gone: the element stays put.
    follower->transformTarget = nullptr;
    // The label was last at -480, so a fall back to the canvas centre would show up here.
    Step(1);
    EXPECT_NEAR(label->transform().localPosition().y, -480, 0.5f);
}

TEST_F(WorldToCanvasRectTest, CoinCounterRidesOverThePlayersBoat) {
    auto* boat = GameObject::Create("Player");
    boat->transform().setPosition({0, 5, 10});
    auto* fx = follower->gameObject()->AddComponent<CoinAddEffect>();
    fx->destroy = GameEffect::DestroyType::Manually;
    fx->worldToCanvasRect = follower;
    Step(1, 0.02f);  // no boat handed in yet: nothing to follow
    Vector2 p;
    EXPECT_FALSE(follower->CanvasPosition(p));

    // The boat the game camera follows is the one the counter rides above.
    struct Boat : engine::Component, CameraTarget {
        engine::Vector3 CameraFollowPoint() const override { return transform().position(); }
    };
    auto* followed = boat->AddComponent<Boat>();
    engine::GameObject::Create("Game Camera")->AddComponent<GameCamera>()->SetTarget(followed);
    Step(2, 0.02f);
    // Nothing in this test sets the follow type, so the effect must have switched it.
    EXPECT_EQ(follower->followType, WorldToCanvasRect::FollowType::Vector3);
    // No separate rect was assigned, so the follower moves its own transform; the view is still
    // the fixture's camera, hence 5 * 96 again.
    EXPECT_NEAR(follower->transform().localPosition().y, 480, 0.5f);
}

}  // namespace
