/*
 * Follows a ramp from its start to its removal: the push and width it takes from its renderer, the
 * launch it gives each boat, the carry for a boat that stalls on it, and its leaving once the
 * camera has passed. MakeRamp builds one of known size, and a step has to run before Use, because
 * the start replaces the push and width that the launch is worked out from. The boost and the jump
 * counts are static and so shared between tests; TearDown puts the boost back.
 */
#include "track/JumpRamp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/track/PiecesTestWorld.h"

namespace pieces_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class JumpRampTest : public PiecesTest {
  protected:
    void TearDown() override {
        // The boost is static, so the 2 that one test sets would double the launches in later
        // tests of the same run.
        JumpRamp::jumpBoostMultiplier = 1.0f;
        PiecesTest::TearDown();
    }

    // A box ramp 6 wide, 2 high and 8 long at `at` (its foot), launching 15 degrees up, its top at
    // +8 z and +2 y. Push comes out as 1 and width as 6 once it starts.
    JumpRamp* MakeRamp(const Vector3& at = {0, 0, 0}, const Vector3& scale = Vector3::one()) {
        // Keeps the ramp from waking before its direction and end point are set at the end of this
        // function.
        engine::Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Ramp");
        go->transform().setPosition(at);
        go->transform().setLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshBuilder::Box({6, 2, 8});
        go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(engine::Material::Create("Wakeflip/Lit"));
        GameObject* dir = GameObject::Create("Direction", go);
        // A negative turn about x tips forward upwards, to about (0, 0.26, 0.97).
        dir->transform().setLocalRotation(Quaternion::Euler(-15, 0, 0));
        GameObject* top = GameObject::Create("Top", go);
        top->transform().setLocalPosition({0, 2, 8});
        auto* ramp = go->AddComponent<JumpRamp>();
        ramp->direction = &dir->transform();
        ramp->endPoint = &top->transform();
        return ramp;
    }
};

TEST_F(JumpRampTest, CentreFactorFallsFromFullAtTheMiddleToAThirdAtFortyPercentOfTheWidth) {
    struct Case {
        float rampX, boatX, width, expected;
    };
    // The factor falls in a straight line from 1 to 0.3 over the first 40 % of the width, which is
    // 2.4 for a width of 6. An offset of 1.2 is half of that and gives 1 - 0.7 * 0.5 = 0.65; 0.6
    // is a quarter and gives 0.825. Beyond 2.4 it stays at 0.3, and a width of 0 gives 0.3 even in
    // the middle, where a plain division would be 0 / 0.
    const Case cases[] = {
        {0, 0, 6, 1.0f},     {0, 2.4f, 6, 0.3f},     {0, -2.4f, 6, 0.3f}, {0, 5, 6, 0.3f},
        {0, 1.2f, 6, 0.65f}, {10, 10.6f, 6, 0.825f}, {0, 0, 0, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(JumpRamp::CenterFactor(c.rampX, c.boatX, c.width), c.expected, 1e-4f)
            << "ramp x " << c.rampX << ", boat x " << c.boatX << ", width " << c.width;
}

TEST_F(JumpRampTest, StartTakesPushAndWidthFromTheScaledRenderer) {
    JumpRamp* plain = MakeRamp();
    JumpRamp* wide = MakeRamp({20, 0, 0}, {2, 1.5f, 1});
    plain->pushMultiplier = wide->pushMultiplier = 7.0f;  // a spawner's factor is replaced
    Step(1);
    EXPECT_NEAR(plain->pushMultiplier, 1.0f, 1e-4f);
    EXPECT_NEAR(plain->width, 6.0f, 1e-4f);
    // Push is half the scaled height, 2 * 1.5 / 2 = 1.5, and width is the scaled width, 6 * 2 =
    // 12.
    EXPECT_NEAR(wide->pushMultiplier, 1.5f, 1e-4f);
    EXPECT_NEAR(wide->width, 12.0f, 1e-4f);
}

TEST_F(JumpRampTest, EachBoatIsLaunchedOnceUpwardsKeepingItsForwardSpeed) {
    JumpRamp* ramp = MakeRamp({0, -50, 0});
    Step(1);
    TestBoat* player = Boat({0, -49, 1}, true);
    // At x 3 the bot is half the ramp's width off the middle, so a centre factor would cut its
    // lift to 0.3 of the value expected below.
    TestBoat* bot = Boat({3, -49, 1}, false);
    const Vector3 v{3, 0, 20};
    player->rb->setVelocity(v);
    bot->rb->setVelocity(v);
    // The lift comes from the whole speed and not just its forward part: the root of 3 * 3 + 20 *
    // 20 is about 20.22, and 0.2588 of that is about 5.23. The bot is held to the same number, so
    // its speed must be read before the sideways part is dropped.
    const float expectedUp = ramp->LaunchDirection().y * v.magnitude();  // push 1, centred

    ramp->Use(*player);
    EXPECT_TRUE(player->rampJump);
    EXPECT_NEAR(player->rb->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(player->rb->velocity().y, expectedUp, 1e-3f);
    EXPECT_NEAR(player->rb->velocity().z, 20.0f, 1e-4f);
    EXPECT_EQ(Var::rampJumps, 1);
    EXPECT_EQ(Var::rampJumpsTotal, 1);

    // The bot's sideways speed is dropped; bots get no centre factor and count nothing.
    ramp->Use(*bot);
    EXPECT_NEAR(bot->rb->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bot->rb->velocity().y, expectedUp, 1e-3f);
    EXPECT_EQ(Var::rampJumps, 1);

    // A second touch of the same ramp does nothing.
    player->rb->setVelocity({0, -1, 5});
    // The velocity was changed just before, so a second launch would show as a rise from -1.
    ramp->Use(*player);
    EXPECT_NEAR(player->rb->velocity().y, -1.0f, 1e-4f);
    EXPECT_EQ(Var::rampJumps, 1);
    EXPECT_TRUE(ramp->HasUsed(*player));
}

TEST_F(JumpRampTest, OffCentrePlayerAndGlobalBoostScaleTheLaunch) {
    JumpRamp* ramp = MakeRamp({0, -50, 0});
    Step(1);
    TestBoat* edge = Boat({2.4f, -49, 1}, true);  // 40 % of the width off the middle
    TestBoat* centred = Boat({-30, -49, 1}, true);
    JumpRamp* other = MakeRamp({-30, -50, 0});
    // The second ramp was made after the first step and needs one of its own to take its push and
    // width.
    Step(1);
    const Vector3 v{0, 0, 25};
    edge->rb->setVelocity(v);
    centred->rb->setVelocity(v);
    JumpRamp::jumpBoostMultiplier = 2.0f;
    ramp->Use(*edge);
    other->Use(*centred);
    // About 0.2588 * 25 * 2 = 12.94 for the centred boat. The one at 2.4 off the middle gets 0.3
    // of it, about 3.88.
    const float full = other->LaunchDirection().y * 25.0f * 2.0f;
    EXPECT_NEAR(centred->rb->velocity().y, full, 1e-3f);
    EXPECT_NEAR(edge->rb->velocity().y, full * 0.3f, 1e-3f);
}

TEST_F(JumpRampTest, LaunchDirectionFollowsTheRampsLengthAndWidthScale) {
    JumpRamp* ramp = MakeRamp({0, 0, 0}, {2, 1, 3});
    const Vector3 f = Quaternion::Euler(-15, 0, 0) * Vector3::forward();
    // The upward part is stretched by the length scale of 3 and the forward part by the width
    // scale of 2, giving about (0, 0.78, 1.93) before normalising. The launch is then near 22
    // degrees instead of 15. No step has run, so the direction does not depend on the ramp's
    // start.
    const Vector3 expected = Vector3(0, f.y * 3, f.z * 2).normalized();
    const Vector3 got = ramp->LaunchDirection();
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST_F(JumpRampTest, ALaunchedBoatStallingOnTheRampIsCarriedOverTheTop) {
    JumpRamp* ramp = MakeRamp({0, 0, 0});
    Step(1, 0.02f);
    TestBoat* stalled = Boat({0, 0.5f, 3}, false);
    TestBoat* fast = Boat({1, 0.5f, 3}, false);
    TestBoat* beside = Boat({4, 0.5f, 3}, false);  // outside half the width
    // All three boats use the ramp first, so what sets them apart afterwards is only their speed
    // and their place across it.
    for (TestBoat* b : {stalled, fast, beside}) {
        b->rb->setVelocity({0, 0, 30});
        ramp->Use(*b);
    }
    // The launch changed the velocities, so they are set anew: two boats crawl at 1, one of them
    // off the ramp's side, and the third keeps a healthy 12.
    stalled->rb->setVelocity({0, 0, 1});
    beside->rb->setVelocity({0, 0, 1});
    fast->rb->setVelocity({0, 0, 12});
    Step(1, 0.02f);
    // A carried boat gets the launch direction at the stall speed as its new velocity, whatever it
    // had before.
    const Vector3 carry = ramp->LaunchDirection() * JumpRamp::kStallSpeed;
    EXPECT_NEAR(stalled->rb->velocity().y, carry.y, 1e-3f);
    EXPECT_NEAR(stalled->rb->velocity().z, carry.z, 1e-3f);
    EXPECT_GT(fast->rb->velocity().z, 11.0f);
    EXPECT_LT(beside->rb->velocity().z, 2.0f);
}

TEST_F(JumpRampTest, ARampLeavesOnceTheCameraIsPastItsTopExceptInTheTutorial) {
    JumpRamp* ramp = MakeRamp({0, 0, 0});
    // A Ref turns false once its object is destroyed, whereas the raw ramp pointer could not be
    // tested after that.
    engine::Ref<GameObject> go = ramp->gameObject();
    Step(1);
    CameraAtZ(7.0f);  // short of the top at z 8
    Step(1);
    ASSERT_TRUE(go);
    Var::tutorialCompleted = false;
    CameraAtZ(9.0f);
    // Two steps with the camera past the top show that the tutorial flag holds the ramp and not a
    // delay; with the flag turned, the same camera place removes it in one step.
    Step(2);
    ASSERT_TRUE(go);
    Var::tutorialCompleted = true;
    Step(1);
    EXPECT_FALSE(go);
}

TEST_F(JumpRampTest, ArrowsTakeTheRampsTint) {
    JumpRamp* ramp = MakeRamp();
    GameObject* arrow = GameObject::Create("Arrow", ramp->gameObject());
    arrow->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshBuilder::Quad(1, 1);
    auto* rend = arrow->AddComponent<engine::MeshRenderer>();
    rend->setSharedMaterial(engine::Material::Create("Wakeflip/Unlit"));
    ramp->arrows.emplace_back(rend);
    ramp->arrowColor = engine::Color(1, 0.5f, 0, 1);
    // The arrow and the colour must be in place before this step, in which the ramp starts and
    // hands its tint on.
    Step(1);
    const engine::Color c = rend->material()->GetColor("_ColorMult");
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
}

}  // namespace
}  // namespace pieces_test
