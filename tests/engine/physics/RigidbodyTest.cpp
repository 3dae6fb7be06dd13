/*
 * Checks rigid bodies against numbers worked out by hand. A test builds bodies with the fixture's
 * helpers, changes them through Rigidbody or Transform, advances the world with Steps or Seconds,
 * and compares pose and velocity with the expected value. Order matters: a force shows in the
 * velocity after the next step, while several setters are read back at once to show that they act
 * without one. Two tables, for force modes and constraints, drive parametrised tests; the rest
 * cover kinematic bodies, teleports, refused input, sleep and gravity.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

// The fall of 4.5 m takes just under a second, which leaves about two for settling. The centre
// then rests half a box above the floor, at 0.5. Both the Transform and the body are read, so a
// pose that is not written back fails too.
TEST_F(RigidbodyTest, FallingBoxComesToRestOnTheFloor) {
    CreateFloor(0.0f);
    Rigidbody* box = CreateBox({0, 5, 0});
    Seconds(3.0f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, FreeFallFollowsGravityAndUseGravityOffFloats) {
    Rigidbody* falling = CreateBox({0, 100, 0});
    Rigidbody* floating = CreateBox({5, 100, 0});
    floating->setUseGravity(false);
    Steps(50);  // one second
    // Semi-implicit Euler: v = g t exactly, y lags the continuous answer by g dt t / 2.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // With a step of 0.02 s this is 100 - 4.905 - 0.0981 = 94.997. The tolerance of 0.01 is finer
    // than the 0.0981 lag, so the continuous answer of 95.095 would not pass.
    EXPECT_NEAR(falling->position().y, 100.0f - 0.5f * 9.81f - 0.5f * 9.81f * kStep, 1e-2f);
    EXPECT_FLOAT_EQ(floating->position().y, 100.0f);
}

// One mode and the speed gained from one push. The rows work out as 2 * 0.02 / 4 = 0.01 for Force,
// 0.04 for Acceleration, 0.5 for Impulse and 2 for VelocityChange, so no two modes can be
// confused.
struct ForceCase {
    ForceMode mode;
    float expectedDeltaV;  // for a push of 2 on mass 4 over one step of 0.02 s
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OnePushChangesVelocityByTheModesAmount) {
    Rigidbody* rb = CreateFloatingBody(4.0f);
    Steps(1);
    rb->AddForce({2, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-5f);
    // Continuous forces last one step only; impulses were never repeated.
    Steps(1);
    // A Force still held after its step would read 0.02 here instead of 0.01, and a repeated
    // Impulse 1.0 instead of 0.5.
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedDeltaV, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 2.0f * kStep / 4.0f},
                                           ForceCase{ForceMode::Acceleration, 2.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 2.0f / 4.0f},
                                           ForceCase{ForceMode::VelocityChange, 2.0f}));

// Pushes every fixed step, as a boat's drive does.
struct Pusher : Component {
    // Empty until the test assigns it after AddComponent, hence the check in FixedUpdate.
    Ref<Rigidbody> rb;
    Vector3 force;
    void FixedUpdate() override {
        if (rb) rb->AddForce(force);
    }
};

TEST_F(RigidbodyTest, ContinuousForceAddsForceTimesStepOverMassEveryStep) {
    Rigidbody* rb = CreateFloatingBody(2.0f);
    auto* pusher = rb->gameObject()->AddComponent<Pusher>();
    pusher->rb = rb;
    pusher->force = {0, 0, 10};
    Steps(1);  // starts the pusher
    // Sampled after the starting step, so the result does not depend on whether the pusher already
    // pushed in it. The ten steps that follow add 10 * 10 * 0.02 / 2 = 1.0.
    float before = rb->velocity().z;
    Steps(10);
    EXPECT_NEAR(rb->velocity().z - before, 10 * 10.0f * kStep / 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, TorqueModesOnAUnitInertiaCube) {
    // A 1 m cube of 6 kg has inertia 1 about each axis.
    auto make = [](float x) {
        // Inertia of a cube is mass * side² / 6, here 6 * 1 / 6 = 1. Dividing by it changes
        // nothing, so Force must match Acceleration and Impulse must match VelocityChange. Angular
        // drag is cleared because it would shave the small spins being compared, and the cubes
        // stand 3 m apart so that they do not touch.
        Rigidbody* rb = CreateBox({x, 50, 0}, {1, 1, 1}, 6.0f);
        rb->setUseGravity(false);
        rb->setAngularDrag(0.0f);
        return rb;
    };
    Rigidbody* force = make(0);
    Rigidbody* accel = make(3);
    Rigidbody* impulse = make(6);
    Rigidbody* change = make(9);
    Steps(1);
    force->AddTorque({0.5f, 0, 0}, ForceMode::Force);
    accel->AddTorque({0.5f, 0, 0}, ForceMode::Acceleration);
    impulse->AddTorque({0.5f, 0, 0}, ForceMode::Impulse);
    change->AddTorque({0.5f, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(force->angularVelocity().x, 0.5f * kStep, 1e-4f);
    EXPECT_NEAR(accel->angularVelocity().x, 0.5f * kStep, 1e-4f);
    EXPECT_NEAR(impulse->angularVelocity().x, 0.5f, 1e-3f);
    EXPECT_NEAR(change->angularVelocity().x, 0.5f, 1e-5f);
}

TEST_F(RigidbodyTest, DragDampsByOnePlusDragTimesStep) {
    Rigidbody* rb = CreateFloatingBody(1.0f);
    rb->setDrag(5.0f);
    rb->setAngularDrag(2.0f);
    rb->setVelocity({10, 0, 0});
    rb->setAngularVelocity({0, 4, 0});
    Steps(1);
    // 10 / 1.1 = 9.091 and, for the spin, 4 / 1.04 = 3.846. Damping by a factor of 1 - drag * step
    // would give 9.0 and 3.84, both outside the tolerance.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 5.0f * kStep), 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, 4.0f / (1.0f + 2.0f * kStep), 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndVelocitiesButPushesOthers) {
    CreateFloor(0.0f);
    Rigidbody* wall = CreateBox({-3, 1, 0}, {1, 2, 4});
    wall->setIsKinematic(true);
    Rigidbody* crate = CreateBox({0, 0.5f, 0});
    Steps(5);
    Vector3 start = wall->position();
    wall->AddForce({1000, 0, 0}, ForceMode::Impulse);
    wall->AddTorque({0, 1000, 0}, ForceMode::VelocityChange);
    wall->setVelocity({0, 50, 0});
    Steps(10);
    // Exact equality is intended: neither gravity, the pushes nor the velocity set above may shift
    // a kinematic body at all.
    EXPECT_EQ(wall->position(), start);
    EXPECT_EQ(wall->rotation(), Quaternion::identity());

    // Moved through its Transform it sweeps into the crate and shoves it along.
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1, one per step, carry the wall from x = -3 to 3 at 5 m/s. Its leading
        // face ends at 3.5, so a crate kept ahead of it has its centre near 4, well past the bound
        // of 2.5.
        wall->MovePosition(wall->position() + Vector3{0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(wall->position().x, 3.0f, 1e-3f);
    EXPECT_GT(crate->position().x, 2.5f);
}

TEST_F(RigidbodyTest, KinematicCanBeSwitchedOnAndOffAtRunTime) {
    Rigidbody* rb = CreateBox({0, 20, 0});
    Steps(10);
    rb->setIsKinematic(true);
    float held = rb->position().y;
    Steps(25);
    EXPECT_FLOAT_EQ(rb->position().y, held);
    EXPECT_TRUE(rb->isKinematic());

    rb->setIsKinematic(false);
    Steps(25);
    EXPECT_LT(rb->position().y, held - 1.0f);  // falls again, from rest
    // 25 steps are half a second, so a fall from rest reaches -4.905. Had the 1.96 m/s gained
    // before the switch survived the kinematic spell, this would read about -6.87.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.05f);
}

struct ConstraintCase {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 torque;           // applied every step
    Vector3 push;             // velocity change every step
    // False means the rotation is not checked, not that the body has to tip.
    bool expectUpright;       // rotation stays the identity
    Vector3 expectStillAxes;  // 1 where the position component must not move
};

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesStayFrozen) {
    const ConstraintCase& c = GetParam();
    CreateFloor(0.0f);
    Rigidbody* rb = CreateBox({0, 3, 0}, {1, 0.5f, 3});
    rb->setConstraints(c.constraints);
    Steps(1);
    // Taken after the first step, so the comparison covers just the steps in which the body is
    // pushed.
    Vector3 start = rb->position();
    for (int i = 0; i < 100; ++i) {
        rb->AddTorque(c.torque, ForceMode::Impulse);
        rb->AddForce(c.push, ForceMode::VelocityChange);
        // An off-centre push would tip it too.
        rb->AddForceAtPosition({0, 5, 0}, rb->position() + Vector3{0.4f, 0, 1.4f}, ForceMode::Impulse);
        Steps(1);
    }
    Vector3 end = rb->position();
    if (c.expectUpright) {
        EXPECT_LT(Quaternion::Angle(rb->rotation(), Quaternion::identity()), 0.01f) << c.name;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Unmarked axes are left unchecked; the body may drift along them.
        if (c.expectStillAxes[axis] > 0.0f) {
            EXPECT_NEAR(end[axis], start[axis], 1e-4f) << c.name << " axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, ConstraintTest,
    ::testing::Values(
        ConstraintCase{
            "rotation", RigidbodyConstraints::FreezeRotation, {3, 3, 3}, {0, 0, 0.1f}, true, {0, 0, 0}},
        ConstraintCase{"position x and y",
                       RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY,
                       {0, 0, 0},
                       {1, 1, 0.1f},
                       false,
                       {1, 1, 0}},
        ConstraintCase{"all", RigidbodyConstraints::FreezeAll, {5, 5, 5}, {1, 1, 1}, true, {1, 1, 1}}));

TEST_F(RigidbodyTest, FreezingXAndZRotationLeavesYawFree) {
    Rigidbody* rb = CreateFloatingBody(1.0f);
    rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    rb->setAngularVelocity({3, 2, 3});
    // Read before any step: the setter itself drops the frozen components, so a caller does not
    // see a spin that the next step would discard.
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-6f);
    EXPECT_NEAR(rb->angularVelocity().z, 0.0f, 1e-6f);
    Steps(10);
    Vector3 fwd = rb->rotation() * Vector3::forward();
    EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);    // still level
    // 2 rad/s for 0.2 s turns the body about 0.4 rad, and sin 0.4 = 0.39. The bound of 0.1 leaves
    // room for angular drag, and fabs leaves the sign of the turn open.
    EXPECT_GT(std::fabs(fwd.x), 0.1f);  // but turned
}

TEST_F(RigidbodyTest, SpinIsClampedToMaxAngularVelocity) {
    Rigidbody* rb = CreateFloatingBody(1.0f);
    rb->setMaxAngularVelocity(15.0f);
    rb->setAngularVelocity({100, 0, 0});
    // The setter clamps at once, without a step. The torque below takes the other route, where the
    // limit is checked after the step that applies it.
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 15.0f, 1e-3f);
    rb->AddTorque({0, 0, 500}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_LE(rb->angularVelocity().magnitude(), 15.0f + 1e-3f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody* rb = CreateFloatingBody(1.0f);
    rb->setVelocity({1, 0, 0});
    Steps(1);
    rb->transform().setPosition({50, 7, -3});
    Steps(1);
    // The step takes over the new pose first and then moves the body on at 1 m/s, hence 50 + 0.02.
    // Losing the velocity in the teleport would leave exactly 50.
    EXPECT_NEAR(rb->position().x, 50.0f + kStep, 1e-4f);
    EXPECT_NEAR(rb->position().y, 7.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    rb->setPosition({0, 0, 0});
    // Setting the position through the body reaches the Transform without a step or a sync.
    EXPECT_EQ(rb->transform().position(), Vector3::zero());
    EXPECT_EQ(rb->position(), Vector3::zero());
}

TEST_F(RigidbodyTest, NonFiniteInputIsRefusedAndNeverPoisonsTheWorld) {
    CreateFloor(0.0f);
    Rigidbody* rb = CreateBox({0, 3, 0});
    Rigidbody* neighbour = CreateBox({0.5f, 4.2f, 0});
    Steps(5);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    ErrorCounter errors;
    rb->AddForce({nan, 0, 0});
    rb->AddForce({0, inf, 0}, ForceMode::Impulse);
    rb->AddTorque({0, 0, nan});
    rb->AddForceAtPosition({1, 0, 0}, {nan, 0, 0});
    rb->setVelocity({inf, 0, 0});
    rb->setAngularVelocity({0, nan, 0});
    rb->setPosition({0, nan, 0});
    rb->setRotation({nan, 0, 0, 1});
    rb->setMass(0.0f);
    rb->setMass(nan);
    rb->setDrag(-1.0f);
    // Eleven calls above, one error each. The counter is created after the set-up steps, so
    // nothing logged earlier is included.
    EXPECT_EQ(errors.count, 11) << errors.last;
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    // A script writing garbage into the Transform: the body keeps its pose and writes it back.
    Vector3 before = neighbour->position();
    neighbour->transform().setPosition({inf, 0, nan});
    Physics::SyncTransforms();
    // The bad Transform pose adds exactly one more error by the time the sync returns.
    EXPECT_EQ(errors.count, 12) << errors.last;
    EXPECT_EQ(neighbour->transform().position(), before);
    Seconds(2.0f);
    for (Rigidbody* b : {rb, neighbour}) {
        Vector3 p = b->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(b->velocity().magnitude()));
        // A unit box has its centre at 0.5 on the floor or 1.5 on top of the other box. The range
        // admits both, since the neighbour starts above and overlaps the first box sideways.
        EXPECT_GT(p.y, 0.3f);  // both still resting on the floor
        EXPECT_LT(p.y, 1.6f);
    }
}

TEST_F(RigidbodyTest, ABodyAtRestFallsAsleepAndAForceWakesIt) {
    CreateFloor(0.0f);
    Rigidbody* rb = CreateBox({0, 1, 0});
    Seconds(4.0f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 50});
    // The force wakes the body immediately, before a step has run.
    EXPECT_FALSE(rb->IsSleeping());
    Steps(10);
    EXPECT_GT(rb->position().z, 0.05f);
}

TEST_F(RigidbodyTest, SleepHoldsABodyInTheAirUntilWokenUp) {
    Rigidbody* rb = CreateBox({0, 10, 0});
    Steps(1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Steps(20);
    // One step of free fall is 9.81 * 0.02² = 0.004, within the tolerance. Twenty more steps awake
    // would drop it by about 0.8.
    EXPECT_NEAR(rb->position().y, 10.0f, 0.01f);
    rb->WakeUp();
    Steps(30);
    EXPECT_LT(rb->position().y, 9.0f);
}

TEST_F(RigidbodyTest, SleepAskedBeforeTheBodyEntersTheWorldHolds) {
    Rigidbody* rb = nullptr;
    {
        // The body is created and put to sleep while the scope is open, so the request has to be
        // remembered until the body enters the world.
        Engine::BuildScope scope;
        rb = CreateBox({0, 10, 0});
        rb->Sleep();
    }
    Steps(20);
    EXPECT_TRUE(rb->IsSleeping());
    // Tighter than the 0.004 a single step of falling would add, so the body may not be awake for
    // even one step.
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A loose flag on a moving boat: each body keeps its own motion whichever was added first.
TEST_F(RigidbodyTest, ABodyUnderAMovingBodyIsNotDraggedAlong) {
    for (bool childFirst : {false, true}) {
        // Clears the previous round's boat and flag, which would otherwise share the same space as
        // the new pair.
        Engine::Get().Reset();
        auto* boat = GameObject::Create("Boat");
        boat->AddComponent<BoxCollider>();
        auto* flag = GameObject::Create("Flag", boat);
        flag->transform().setLocalPosition({0, 3, 0});
        flag->AddComponent<SphereCollider>()->setRadius(0.2f);
        Rigidbody* flagBody = nullptr;
        Rigidbody* boatBody = nullptr;
        if (childFirst) flagBody = flag->AddComponent<Rigidbody>();
        boatBody = boat->AddComponent<Rigidbody>();
        if (!childFirst) flagBody = flag->AddComponent<Rigidbody>();
        boatBody->setUseGravity(false);
        flagBody->setUseGravity(false);
        boatBody->setVelocity({0, 0, 10});
        Steps(50);
        EXPECT_NEAR(boat->transform().position().z, 10.0f, 1e-3f) << childFirst;
        // Moving the parent also carries a child's Transform along, so the flag's world position
        // has to be restored from its own body. Checking the body alone would not show that.
        EXPECT_NEAR(flag->transform().position().z, 0.0f, 1e-3f) << childFirst;
        EXPECT_NEAR(flagBody->position().z, 0.0f, 1e-3f) << childFirst;
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(RigidbodyTest, ChangingGravityReachesSleepingBodiesButNotWeightlessOnes) {
    CreateFloor(0.0f);
    Rigidbody* resting = CreateBox({0, 0.5f, 0});
    Rigidbody* weightless = CreateFloatingBody(1.0f);
    Seconds(3.0f);
    ASSERT_TRUE(resting->IsSleeping());
    Physics::setGravity({0, 9.81f, 0});
    EXPECT_EQ(Physics::gravity(), Vector3(0, 9.81f, 0));
    Seconds(0.5f);
    // Half a second of upward gravity lifts the box about 1.27 m, from 0.5 to roughly 1.77. A box
    // left asleep would stay at 0.5.
    EXPECT_GT(resting->position().y, 1.5f);
    EXPECT_FLOAT_EQ(weightless->position().y, 100.0f);
    // Gravity belongs to the whole world, so it is put back for whatever runs next. The ASSERT
    // above returns before the change, so it leaves nothing to restore.
    Physics::setGravity({0, -9.81f, 0});
}

}  // namespace
}  // namespace physics_test
