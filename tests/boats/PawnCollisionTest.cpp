// Boat contacts and crashes: obstacle shoves, wall and boat bumps, landings, the ceiling probe,
// wrecks that sink.

#include <cmath>

#include "audio/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "tests/boats/PawnTestWorld.h"

namespace boats_test {
namespace {

using content::BoatAssembly;
using content::TestCourse;
using engine::Collider;
using engine::Collision;
using engine::Quaternion;
using engine::Vector3;

using PawnCollisionTest = BoatWorldTest;

// Boats that start at water level are placed one hull radius above y = 0.
constexpr float kR = BoatAssembly::kHullRadius;
constexpr float kH = BoatAssembly::kHullLength;

// A touch of `other` as the physics step reports it, at relative speed `speed` along `dir`.
Collision Touch(Collider* other, float speed, Vector3 dir = {0, 0, -1}) {
    // Only the collider, its owner and the relative velocity are filled in; the contact list stays
    // empty. Because the direction is normalized, the magnitude of the relative velocity is
    // exactly the given speed.
    Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.transform = &other->gameObject()->transform();
    c.relativeVelocity = dir.normalized() * speed;
    return c;
}

// The collider sits on the obstacle's first child, while the ObstacleBase component is on the
// obstacle itself, so this depends on the child order of the test course.
Collider* CrateOf(const TestCourse& course) {
    return course.obstacle->transform().GetChild(0)->gameObject()->GetComponent<Collider>();
}

// After a shove the velocity is p * 2.25 * s * dt / m, from one step of force on a stopped body.
Vector3 ShoveVelocity(Vector3 p, float s) {
    // The push is normalized, so a diagonal one shares its strength between the axes. For p = (-1,
    // 0, -1) and s = 12 the force is 2.25 * 12 = 27, and x and z each get about -19.1 * kStep /
    // mass.
    return p.normalized() * (2.25f * s * kStep / BoatAssembly::kBoatMass);
}

TEST_F(PawnCollisionTest, ObstacleShoveStrengthIsTheImpactClampedTo12To25) {
    struct Case {
        float impact;
        float strength;  // 0: no shove
    };
    // An impact of exactly 3 does nothing, while 3.01 already gets the minimum of 12. Between the
    // limits the impact is used as it is (18), and 40 is cut to 25.
    const Case cases[] = {{3.0f, 0}, {3.01f, 12}, {18, 18}, {40, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "impact " << c.impact);
        auto* boat = Boat({2, kR, 50});  // right of the middle: pushed back and to the left
        Steps(1);
        // The forward speed tells the two outcomes apart. Without a shove most of the 20 remains;
        // with one, the expected velocity contains no trace of it, so the boat must have been
        // stopped before the force was applied.
        boat->rb->setVelocity({0, 0, 20});
        boat->OnCollisionEnter(Touch(CrateOf(course), c.impact));
        // The shove is a force, so it shows in the velocity only after a physics step.
        Steps(1);
        const Vector3 v = boat->rb->velocity();
        if (c.strength == 0) {
            EXPECT_GT(v.z, 15.0f);
            EXPECT_NEAR(v.x, 0.0f, 1e-3f);
        } else {
            const Vector3 want = ShoveVelocity({-1, 0, -1}, c.strength);
            EXPECT_NEAR(v.x, want.x, 0.05f);
            EXPECT_NEAR(v.z, want.z, 0.05f);
        }
        // The boat is removed and a step run before the next case puts a new one in the same
        // place.
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnCollisionTest, TheObstacleDirectionDecidesTheSideOfTheShove) {
    struct Case {
        ObstacleBase::pushDir dir;
        float boatX;
        float pushX;  // sign of the shove across the track
    };
    // A fixed direction wins wherever the boat is: right pushes towards +x and left towards -x
    // from both sides. The default depends on the boat's side and pushes towards the middle, so x
    // = -3 gives +1 and x = 3 gives -1.
    const Case cases[] = {
        {ObstacleBase::pushDir::right, -3, 1},      {ObstacleBase::pushDir::right, 3, 1},
        {ObstacleBase::pushDir::left, -3, -1},      {ObstacleBase::pushDir::left, 3, -1},
        {ObstacleBase::pushDir::defaultDir, -3, 1}, {ObstacleBase::pushDir::defaultDir, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << static_cast<int>(c.dir) << " x " << c.boatX);
        course.obstacle->GetComponent<ObstacleBase>()->dir = c.dir;
        auto* boat = Boat({c.boatX, kR, 50});
        Steps(1);
        // An impact of 10 is above the threshold of 3 but below the minimum strength, so the
        // expected shove below uses 12.
        boat->OnCollisionEnter(Touch(CrateOf(course), 10));
        Steps(1);
        const Vector3 want = ShoveVelocity({c.pushX, 0, -1}, 12);
        EXPECT_NEAR(boat->rb->velocity().x, want.x, 0.05f);
        EXPECT_NEAR(boat->rb->velocity().z, want.z, 0.05f);
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnCollisionTest, AShoveNeedsTheBoatFreeToMove) {
    auto* boat = Boat({2, kR, 50});
    Steps(1);
    boat->canMove = false;
    boat->rb->setVelocity({0, 0, 20});
    // An impact of 20 would shove a boat that can move. The speed is read back with no step in
    // between, so an unchanged 20 shows that the contact did not stop the boat.
    boat->OnCollisionEnter(Touch(CrateOf(course), 20));
    EXPECT_NEAR(boat->rb->velocity().z, 20.0f, 1e-4f);
}

TEST_F(PawnCollisionTest, ScrapingASideWallQuartersTheSpeedAndRestartsThePlayersBoost) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "bot");
        auto* boat = Boat({-TestCourse::kHalfWidth + 1, kR, 80});
        boat->MakePlayer(player);
        Steps(1);
        // Starting from zero makes the change visible: the player's value becomes 80, the boat's z
        // at the contact, while a bot's stays at 0.
        boat->boostCancelDistance = 0.0f;
        // A quarter of (-4, 0, 24) is (-1, 0, 6). The checks right after the contact see this
        // scaling alone; the sideways force adds to it only in the step that follows.
        boat->rb->setVelocity({-4, 0, 24});
        boat->OnCollisionEnter(Touch(course.leftWall->GetComponent<Collider>(), 6, {1, 0, 0}));
        EXPECT_NEAR(boat->rb->velocity().z, 6.0f, 1e-4f);
        EXPECT_NEAR(boat->rb->velocity().x, -1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(boat->boostCancelDistance, player ? 80.0f : 0.0f);
        Steps(1);
        // Left of the middle: the force (30, 0, 0) for one step pushes it back towards the middle.
        EXPECT_NEAR(boat->rb->velocity().x, -1.0f + 30.0f * kStep / BoatAssembly::kBoatMass, 0.3f);
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnCollisionTest, DrivingIntoTheSideWallBouncesTheBoatBackOntoTheTrack) {
    // The boat starts 3 units from the left wall, and a direction of -45 steers it towards that
    // wall.
    auto* boat = Boat({-TestCourse::kHalfWidth + 3, kR, 0});
    boat->MakePlayer();
    Steps(1);
    boat->StartMoving();
    boat->accelerating = true;
    boat->direction = -45.0f;
    // Steer into the wall until it is met (the boost point moves off the start), then straighten.
    for (int i = 0; i < 100 && boat->boostCancelDistance <= 1.0f; ++i)
        Seconds(0.02f);
    // The loop gives up after 100 rounds of 0.02, or 2 seconds. If the wall was never met,
    // boostCancelDistance is still at most 1 and the first check below fails.
    boat->direction = 0.0f;
    Seconds(0.3f);
    // The boat is heading away from the wall it met.
    EXPECT_GT(boat->boostCancelDistance, 1.0f);
    EXPECT_GT(boat->rb->velocity().x, 0.0f);
    EXPECT_GT(boat->transform().position().x, -TestCourse::kHalfWidth);
    // Meeting a side wall is a bounce and must not count as a crash.
    EXPECT_FALSE(boat->crashed);
}

// The clip of the newest one-shot in the scene, and its hearing distances.
const engine::AudioSource* LastOneShot() {
    // Later matches replace earlier ones, so "newest" relies on the engine listing objects in the
    // order they were created. The result is null when no one-shot is alive, which is why the
    // caller asserts on it first.
    const engine::AudioSource* last = nullptr;
    for (const auto& go : engine::Engine::Get().objects())
        if (go->name == "TempAudio" && !go->isDestroying()) last = go->GetComponent<engine::AudioSource>();
    return last;
}

TEST_F(PawnCollisionTest, BumpSoundsGetLouderClipsForHarderBumpsRoundingHalvesToEven) {
    // The table needs exactly these three clips, softest first, because the expected names follow
    // from the indices 0 to 2.
    auto* table = engine::GameObject::Create("Sound")->AddComponent<Sound>();
    const std::vector<float> silence(800, 0.0f);
    for (const char* n : {"soft", "medium", "hard"})
        table->impactOtherSounds.push_back(engine::AudioClip::Create(n, 1, 8000, silence));
    auto* boat = Boat({0, kR, 40});
    struct Case {
        float maxPower;
        float magnitude;
        const char* clip;
    };
    // A smaller magnitude means a harder bump. The expected clips follow t = 1 - (magnitude - 5) /
    // (maxPower - 5), held between 0 and 1, with index = t * 2 rounded. For 65 and 35, t is 1 -
    // 30/60 = 0.5, giving index 1. For 45 and 15, t is 1 - 10/40 = 0.75, giving 1.5, which rounds
    // to 2. Rounding halves upwards would turn the 0.5 case into "medium".
    const Case cases[] = {
        {60, 60, "soft"},   {60, 100, "soft"},  // at or beyond the range's top: the softest
        {60, 5, "hard"},    {60, 2, "hard"},    // 5 or less: the hardest
        {65, 35, "medium"},                     // t = 0.5: index 1
        {45, 35, "soft"},                       // t = 0.25: index 0.5 rounds to even 0
        {45, 15, "hard"},                       // t = 0.75: index 1.5 rounds to even 2
    };
    for (const Case& c : cases) {
        boat->PlayOtherImpactSound(0, c.maxPower, c.magnitude);
        const engine::AudioSource* src = LastOneShot();
        ASSERT_NE(src, nullptr);
        EXPECT_EQ(src->clip->name(), c.clip) << c.maxPower << " " << c.magnitude;
        EXPECT_FLOAT_EQ(src->minDistance, 5.0f);
        Steps(1);
    }
}

TEST_F(PawnCollisionTest, ATrackTopWrecksThePlayerUnlessItIsWater) {
    engine::GameObject* top = engine::GameObject::Create("top");
    top->tag = "trackTop";
    auto* topCollider = top->AddComponent<engine::BoxCollider>();
    struct Case {
        bool water;
        bool player;
        bool crashes;
    };
    // Only a player on a dry top crashes. The second case changes just the water flag, and the
    // third has a bot on the same dry top.
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        // All cases share one top object, so the track piece is added in the first round and
        // reused afterwards with a new water flag.
        auto* piece = top->GetComponent<TrackPieceBase>();
        if (!piece) piece = top->AddComponent<TrackPieceBase>();
        piece->isWater = c.water;
        auto* boat = Boat({0, kR, 40});
        boat->MakePlayer(c.player);
        boat->OnCollisionEnter(Touch(topCollider, 1));
        EXPECT_EQ(boat->crashed, c.crashes) << "water " << c.water << " player " << c.player;
        if (c.crashes) {
            EXPECT_EQ(boat->crashType, Pawn::CrashType::Generic);
        }
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnCollisionTest, AnAirborneBoatLandsOnWaterButNotOnAnotherBoat) {
    auto* other = Boat({5, kR, 40});
    auto* boat = Boat({0, 6, 40});
    boat->MakePlayer();
    // These counters are static and may hold bumps from earlier tests, so they are cleared to make
    // the expected value exactly 1.
    Var::timesBumpedOppenent = Var::timesBumpedOppenentTotal = 0;
    boat->inAir = true;
    boat->flipCount = 2;
    // Touching another boat counts as a bump and ends the flip count, but it is not a landing. The
    // flips move to preCrashFlipCount, so the 2 is kept there while flipCount returns to 0.
    boat->OnCollisionEnter(Touch(other->capsuleCollider, 8));
    EXPECT_TRUE(boat->inAir);
    EXPECT_EQ(boat->landings, 0);
    EXPECT_EQ(Var::timesBumpedOppenent, 1);
    EXPECT_EQ(Var::timesBumpedOppenentTotal, 1);
    EXPECT_EQ(boat->flipCount, 0);
    EXPECT_EQ(boat->preCrashFlipCount, 2);

    boat->flipCount = 1;
    boat->rampJump = true;
    // The water touch does land the boat: it clears both the air and ramp flags and counts one
    // landing. The flip count is again moved, replacing the earlier 2 with 1 instead of adding to
    // it.
    boat->OnCollisionEnter(Touch(course.water->GetComponent<Collider>(), 6, {0, 1, 0}));
    EXPECT_FALSE(boat->inAir);
    EXPECT_FALSE(boat->rampJump);
    EXPECT_EQ(boat->landings, 1);
    EXPECT_TRUE(boat->grounded);
    EXPECT_EQ(boat->flipCount, 0);
    EXPECT_EQ(boat->preCrashFlipCount, 1);
    // The landing kicks the bob spring down by 0.4 of the impact.
    EXPECT_NEAR(boat->bobSpeed.y, -2.4f, 1e-4f);
}

TEST_F(PawnCollisionTest, AWreckTouchingARampDoesNotUseIt) {
    // The boat is one unit short of the ramp and gets a forward speed of 30 after the crash, so
    // the only thing left to keep it from jumping is its being a wreck.
    auto* boat = Boat({0, kR, TestCourse::kRampZ - 1});
    Steps(1);
    boat->Crash(Pawn::CrashType::Generic, false);
    boat->rb->setVelocity({0, 0, 30});
    boat->OnCollisionEnter(Touch(course.ramp->GetComponent<Collider>(), 30));
    EXPECT_FALSE(boat->rampJump);
    // A small upward speed is tolerated, but not a launch.
    EXPECT_LT(boat->rb->velocity().y, 1.0f);
}

TEST_F(PawnCollisionTest, CrashKindsChangeOnlyWhenAsked) {
    auto* boat = Boat({0, kR, 40});
    Steps(1);
    boat->Crash(Pawn::CrashType::Generic, false);
    ASSERT_TRUE(boat->crashed);
    EXPECT_EQ(boat->crashType, Pawn::CrashType::Generic);
    // The limit of 15 lies above the largest spin checked below, 14, so the body does not cut the
    // spin short.
    EXPECT_FLOAT_EQ(boat->rb->maxAngularVelocity(), 15.0f);
    // The crash spin is random, so the test checks its properties and not one value: the magnitude
    // is a whole number from 10 to 14, with a small allowance for float rounding.
    const float spin = boat->rb->angularVelocity().magnitude();
    EXPECT_GE(spin, 10.0f - 1e-3f);
    EXPECT_LE(spin, 14.0f + 1e-3f);
    EXPECT_NEAR(spin, std::round(spin), 1e-3f);
    EXPECT_EQ(boat->rb->constraints(), engine::RigidbodyConstraints::None);
    // Water no longer holds the wreck.
    EXPECT_TRUE(
        engine::Physics::GetIgnoreCollision(course.water->GetComponent<Collider>(), boat->capsuleCollider));

    boat->Crash(Pawn::CrashType::Sinking, false);  // already crashed: ignored
    EXPECT_EQ(boat->crashType, Pawn::CrashType::Generic);
    // The second argument lets a boat that has already crashed change its kind. Without it the
    // first crash stands, as the call above shows. The heavy drag values checked next come with
    // the change to sinking.
    boat->Crash(Pawn::CrashType::Sinking, true);
    EXPECT_EQ(boat->crashType, Pawn::CrashType::Sinking);
    EXPECT_FLOAT_EQ(boat->rb->drag(), 10.0f);
    EXPECT_FLOAT_EQ(boat->rb->angularDrag(), 4.0f);
}

TEST_F(PawnCollisionTest, AGenericCrashSwapsTheHullForTheModelsCrashColliders) {
    auto* boat = Boat({0, kR, 40});
    // The shared pointer stays in this scope because SetSkin receives only the raw pointer.
    const auto model = TestModel("Tug");
    // The skin must be in place before the crash, since the crash switches on the collider holder
    // of the current skin.
    boat->SetSkin(model.get());
    Steps(1);
    boat->Crash(Pawn::CrashType::Generic, false);
    // The hull capsule is turned off as the model's colliders come on, so the wreck is not left
    // with both shapes.
    EXPECT_FALSE(boat->capsuleCollider->enabled());
    EXPECT_TRUE(boat->currentSkin->colliderHolder->activeSelf());
    // The crash colliders joined the boat's body and pass through the water too.
    auto* crashCollider = boat->currentSkin->colliderHolder->GetComponent<Collider>();
    EXPECT_EQ(crashCollider->attachedRigidbody(), boat->rb);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(course.water->GetComponent<Collider>(), crashCollider));
}

TEST_F(PawnCollisionTest, AWreckOnTheWaterSinksOnceAndStaysUnderHalfItsHeight) {
    auto* boat = Boat({0, kR, 40});
    Steps(1);
    boat->Crash(Pawn::CrashType::Generic, false);
    // The test never asks for sinking. Contact with the water during this second has to turn the
    // generic wreck into a sinking one.
    Seconds(1.0f);
    EXPECT_EQ(boat->crashType, Pawn::CrashType::Sinking);
    EXPECT_EQ(boat->crashes, 2);  // the generic crash and one change to sinking
    Seconds(1.0f);
    // The count is still 2 after another second, so a wreck that stays in the water does not start
    // sinking again on each step.
    EXPECT_EQ(boat->crashes, 2);
    EXPECT_LT(boat->transform().position().y, 0.0f);

    // Lifted above the water it is held at half its height.
    boat->transform().setPosition({0, 3, 40});
    Steps(1);
    // One step is enough for the limit to act: from y = 3 the wreck must already be at or below kH
    // / 2.
    EXPECT_LE(boat->transform().position().y, kH * 0.5f);
}

TEST_F(PawnCollisionTest, TheCeilingProbeSinksAnUpsideDownBoatAndWrecksABuriedOne) {
    struct Case {
        const char* what;
        bool upsideDown;
        bool roof;  // a solid block just above the deck
        Pawn::CrashType expected;
    };
    // The first case is the control: the probe must leave an upright boat with nothing above it
    // alone. The other two show that what the probe finds decides the kind of crash, water giving
    // Sinking and a solid block giving Generic.
    const Case cases[] = {
        {"upright on open water", false, false, Pawn::CrashType::None},
        {"upside down on the water", true, false, Pawn::CrashType::Sinking},
        {"upright under a roof", false, true, Pawn::CrashType::Generic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* boat = Boat({0, kR, 40});
        boat->rb->setUseGravity(false);
        // Half a turn about the forward axis points the deck down at the water, so a probe from
        // the deck meets the water.
        if (c.upsideDown) boat->transform().setRotation(Quaternion::Euler(0, 0, 180));
        engine::GameObject* roof = nullptr;
        if (c.roof) {
            roof = engine::GameObject::Create("roof");
            roof->layer = content::kTrackLayer;
            // The hull centre is at kR and its top one radius higher. Adding a gap of 0.05 and
            // half the block's height of 1 puts the underside of the roof at 2 * kR + 0.05, just
            // clear of the deck.
            roof->transform().setPosition({0, kR + kR + 0.05f + 0.5f, 40});
            roof->AddComponent<engine::BoxCollider>()->setSize({4, 1, 4});
        }
        // The probe is called directly with no step before it, so the boat is still exactly where
        // the case placed it.
        boat->DetectCeiling();
        EXPECT_EQ(boat->crashType, c.expected);
        EXPECT_EQ(boat->crashed, c.expected != Pawn::CrashType::None);
        engine::Object::Destroy(boat->gameObject());
        // The roof has to go along with the boat, or it would hang over the boat of any case added
        // after this one.
        if (roof) engine::Object::Destroy(roof);
        Steps(1);
    }
}

}  // namespace
}  // namespace boats_test
