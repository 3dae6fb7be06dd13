// Boat motion on water: probes, take-off, drive and damping, cheap mode, race position and crown.

#include <cmath>

#include "camera/FrontWaveEffect.h"
#include "core/GameOverType.h"
#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "tests/boats/PawnTestWorld.h"

namespace boats_test {
namespace {

using content::BoatAssembly;
using content::TestCourse;
using engine::Vector3;

using PawnTest = BoatWorldTest;

constexpr float kR = BoatAssembly::kHullRadius;
constexpr float kH = BoatAssembly::kHullLength;

// Three seconds at full throttle stay short of the ramp.
constexpr Vector3 kStart{0, kR, TestCourse::kStartZ + 5.0f};

TEST_F(PawnTest, HoldingTheThrottleSettlesAtAboutTheSpeedValueOnTheWater) {
    auto* boat = Boat(kStart);
    Steps(1);
    boat->StartMoving();
    boat->accelerating = true;
    Seconds(2.5f);
    const float before = boat->rb->velocity().z;
    Seconds(0.5f);
    const Vector3 v = boat->rb->velocity();
    EXPECT_FALSE(boat->inAir);
    EXPECT_TRUE(boat->backGrounded);
    EXPECT_TRUE(boat->frontGrounded);
    EXPECT_NEAR(boat->speed, boat->fastSpeed, 1e-4f);
    EXPECT_NEAR(boat->fastSpeed, 40.0f, 1e-4f);  // speed level 1 leaves the editor value
    // Terminal speed of drive s*6*dt*dt/m against drag 1.52*dt is 6*0.02/(1.52*0.08) = 0.987 per
    // unit of speed value; the hull's friction on the water takes a few units off that.
    EXPECT_GT(v.z, 40.0f * 0.85f);
    EXPECT_LT(v.z, 40.0f * 0.987f);
    EXPECT_LT(v.z - before, 1.0f);  // settled
    EXPECT_NEAR(boat->transform().position().y, kR, 0.05f);
    EXPECT_NEAR(boat->groundHeight, 0.0f, 1e-4f);

    // Letting go eases back to the idle speed value (back at the start, to stay clear of the ramp).
    boat->transform().setPosition(kStart);
    boat->accelerating = false;
    Seconds(3.5f);
    EXPECT_NEAR(boat->speed, Pawn::baseNormalSpeed, 1e-4f);
    EXPECT_NEAR(boat->rb->velocity().z, Pawn::baseNormalSpeed * 0.9f, 1.0f);
}

TEST_F(PawnTest, TheHeadingTurnsTheDriveAndIsClampedToTheMaximumAngle) {
    auto* boat = Boat(kStart);
    Steps(1);
    boat->StartMoving();
    boat->accelerating = true;
    boat->direction = 90.0f;  // beyond the limit
    Steps(1);
    EXPECT_FLOAT_EQ(boat->direction, static_cast<float>(Pawn::maxAngle));
    boat->direction = -15.0f;
    Seconds(0.5f);
    const Vector3 v = boat->rb->velocity();
    EXPECT_NEAR(std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg, -15.0f, 1.5f);
    EXPECT_NEAR(boat->yaw, -15.0f, 0.5f);  // the graphics follow the heading
}

TEST_F(PawnTest, DistanceBoostGrowsOverALevelFromTheBoostPoint) {
    auto* boat = Boat(kStart);
    boat->speed = 10.0f;
    boat->boostCancelDistance = 100.0f;
    struct Case {
        double levelLength;
        float z;
        float perfectBoost;
        float expected;
    };
    const Case cases[] = {
        {0, 500, 0, 60},        // no level laid yet: no boost, no division by zero
        {1000, 100, 0, 60},     // at the boost point
        {1000, 50, 0, 60},      // behind it: clamped
        {1000, 600, 0, 72.5f},  // half a level on: 10 * (6 + 1.25)
        {1000, 1100, 0, 85},    // a whole level on
        {1000, 5000, 3, 88},    // clamped, plus the landing boost
    };
    for (const Case& c : cases) {
        Var::levelCompleteDistance = c.levelLength;
        boat->perfectBoost = c.perfectBoost;
        boat->transform().setPosition({0, kR, c.z});
        EXPECT_NEAR(boat->GetForceSpeed(), c.expected, 1e-3f) << "z " << c.z << " level " << c.levelLength;
    }
}

TEST_F(PawnTest, TakeOffNeedsMoreThanTheHullHeightAndAJumpNeedsRisingFaster) {
    struct Case {
        float y;
        float upSpeed;
        bool inAir;
        int jumps;
    };
    const Case cases[] = {
        {kH, 5.0f, false, 0},         // exactly the hull height: still on the water
        {kH + 0.01f, 5.0f, true, 1},  // any higher: airborne, and rising fast enough to jump
        {kH + 0.01f, 0.2f, true, 0},  // airborne without a jump at exactly 0.2
        {kH + 0.01f, 0.21f, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " vy " << c.upSpeed);
        auto* boat = Boat({0, c.y, 0});
        boat->rb->setUseGravity(false);
        boat->canFlip = true;  // a jump recomputes it; without one it keeps this value
        boat->rb->setVelocity({0, c.upSpeed, 0});
        Steps(1);
        EXPECT_EQ(boat->inAir, c.inAir);
        EXPECT_EQ(boat->jumps, c.jumps);
        if (c.jumps == 0) {
            EXPECT_TRUE(boat->canFlip);
        } else {
            EXPECT_EQ(boat->canFlip, c.upSpeed > 3.0f);
        }
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnTest, AJumpKeepsTheLastNonZeroFlipCount) {
    auto* boat = Boat(kStart);
    boat->flipCount = 2;
    boat->Jump();
    EXPECT_EQ(boat->flipCount, 0);
    EXPECT_EQ(boat->preCrashFlipCount, 2);
    boat->Jump();  // a jump without flips keeps the earlier count
    EXPECT_EQ(boat->preCrashFlipCount, 2);
}

TEST_F(PawnTest, WithNoSurfaceBelowABoatStopsAtItsRadiusUnlessSinking) {
    // Far off the course: the ground probe finds nothing.
    for (auto kind : {Pawn::CrashType::None, Pawn::CrashType::Sinking}) {
        auto* boat = Boat({200, 0.1f, 0});
        boat->crashType = kind;
        boat->rb->setVelocity({0, -3, 0});
        Steps(1);
        if (kind == Pawn::CrashType::None) {
            EXPECT_NEAR(boat->transform().position().y, kR, 0.02f);
            EXPECT_GT(boat->rb->velocity().y, -0.5f);  // the fall was stopped (one step of gravity)
        } else {
            EXPECT_LT(boat->transform().position().y, 0.1f);
        }
        EXPECT_FLOAT_EQ(boat->groundHeight, 0.0f);
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnTest, AHullPushedUnderTheWaterIsLiftedAndAHardFallStopped) {
    auto* boat = Boat({0, -0.3f, 20});
    boat->rb->setVelocity({1, -12, 5});
    Steps(1);
    // Placed on the surface, the fall stopped; x and z motion kept (less one step of drag).
    EXPECT_NEAR(boat->transform().position().y, kR, 0.05f);
    EXPECT_GT(boat->rb->velocity().y, -1.0f);
    EXPECT_NEAR(boat->rb->velocity().z, 5.0f, 0.3f);
}

TEST_F(PawnTest, ABotInTheAirGetsNoDriveButThePlayerKeepsBeingDriven) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "player" : "bot");
        auto* boat = Boat({0, 10, 0});
        boat->MakePlayer(player);
        boat->rb->setUseGravity(false);
        boat->speed = boat->fastSpeed = 40.0f;
        boat->accelerating = true;
        boat->canFlip = true;
        boat->rb->setVelocity({0, 0, 10});
        Steps(10);
        ASSERT_TRUE(boat->inAir);
        if (player)
            EXPECT_GT(boat->rb->velocity().z, 12.0f);
        else
            EXPECT_FLOAT_EQ(boat->rb->velocity().z, 10.0f);
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnTest, CheapModeSlidesAlongTheSurfaceWithTheContentsHidden) {
    auto* boat = Boat({0, 3, 0});
    boat->EnableCheapMode();
    EXPECT_FALSE(boat->contents->gameObject()->activeSelf());
    boat->speed = boat->normalSpeed = 20.0f;
    boat->rb->setVelocity({4, 2, 10});
    Steps(1);
    EXPECT_NEAR(boat->transform().position().y, kR, 0.05f);
    const Vector3 v = boat->rb->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 0.2f);  // one step of gravity after the cheap step
    EXPECT_GT(v.z, 9.0f);
    // Cheap boats cannot crash until they are simulated in full again.
    boat->Crash(Pawn::CrashType::Generic, false);
    EXPECT_FALSE(boat->crashed);
    boat->DisableCheapMode();
    EXPECT_TRUE(boat->contents->gameObject()->activeSelf());
}

TEST_F(PawnTest, AtTheEndOfARaceBoatsCoastToAStopButAfterACrashTheyKeepGoing) {
    struct Case {
        GameOverType how;
        float expectedSpeed;
    };
    for (const Case& c : {Case{GameOverType::WinRace, 0.0f}, Case{GameOverType::LoseRace, 0.0f},
                          Case{GameOverType::Crash, 40.0f}}) {
        auto* boat = Boat(kStart);
        Steps(1);
        boat->StartMoving();
        boat->accelerating = true;
        Seconds(0.5f);
        logic->gameState = GameState::GameOver;
        logic->gameOverType = c.how;
        Steps(2);  // 40 at 1176 per second: two steps
        EXPECT_NEAR(boat->speed, c.expectedSpeed, 1e-3f) << static_cast<int>(c.how);
        logic->gameState = GameState::Gameplay;
        engine::Object::Destroy(boat->gameObject());
        Steps(1);
    }
}

TEST_F(PawnTest, GraphicsBankIntoASlideAndBobBackToRest) {
    auto* boat = Boat(kStart);
    Steps(2);
    boat->rb->setVelocity({8, 0, 10});
    Steps(1);
    EXPECT_GT(boat->roll, 0.0f);  // eased towards clamp(2 * 8, -45, 45)
    boat->bobSpeed = {0, -3, 0};
    Steps(5);
    EXPECT_LT(boat->bob.y, 0.0f);
    Seconds(3.0f);
    EXPECT_NEAR(boat->bob.y, 0.0f, 1e-3f);
    EXPECT_NEAR(boat->graphicsHolder->position().y, boat->transform().position().y, 1e-2f);
}

TEST_F(PawnTest, RacePositionCountsOvertakesAndMovesTheCrown) {
    auto* boat = Boat(kStart);
    boat->MakePlayer();
    engine::GameObject* crownObject = engine::GameObject::Create("crown", boat->gameObject());
    boat->crown = crownObject->AddComponent<engine::Animator>();
    crownObject->SetActive(false);
    Var::overtakes = Var::overtakesTotal = 0;

    Var::tutorialCompleted = false;
    boat->SetPosition(3);
    boat->SetPosition(2);
    EXPECT_EQ(Var::overtakes, 1);  // 0 -> 3 is not better; 3 -> 2 is
    boat->SetPosition(1);
    EXPECT_FALSE(crownObject->activeSelf());  // no crown before the tutorial is done
    EXPECT_EQ(Var::overtakesTotal, 2);

    Var::tutorialCompleted = true;
    boat->SetPosition(2);
    boat->SetPosition(1);
    EXPECT_TRUE(crownObject->activeSelf());
    boat->SetPosition(2);
    EXPECT_TRUE(crownObject->activeSelf());  // hidden a quarter second later
    Seconds(0.3f);
    EXPECT_FALSE(crownObject->activeSelf());
}

TEST_F(PawnTest, WearingAModelMovesTheMarkersAndReplacesTheOldCopy) {
    auto* boat = Boat(kStart);
    const auto first = TestModel("Jetski4", 1.1f);
    const auto second = TestModel("Speedboat", 1.4f);
    boat->SetSkin(first.get());
    ShipSkin* worn = boat->currentSkin.get();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->gameObject()->name, "Jetski4");
    EXPECT_EQ(worn->transform().parent(), boat->graphicsHolder);
    EXPECT_FALSE(worn->colliderHolder->activeSelf());
    EXPECT_EQ(boat->front->localPosition(), Vector3(0, -0.2f, 1.1f));
    EXPECT_EQ(boat->back->localPosition(), Vector3(0, -0.2f, -0.9f));
    EXPECT_EQ(boat->backWaveParticles->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));

    boat->SetSkin(second.get());
    Steps(1);
    EXPECT_EQ(boat->currentSkin->gameObject()->name, "Speedboat");
    EXPECT_FLOAT_EQ(boat->front->localPosition().z, 1.4f);
    EXPECT_EQ(boat->graphicsHolder->childCount(), 1);  // the first copy is gone

    boat->SetSkin(nullptr);  // refused: the model stays
    EXPECT_EQ(boat->currentSkin->gameObject()->name, "Speedboat");

    // On the water the graphics ease up to the model's height offset.
    Seconds(1.0f);
    EXPECT_NEAR(boat->yOffset, 0.2f, 1e-3f);
}

// A bow spray template: three emitters, listed with the effect's particle systems.
engine::TemplatePtr BowSpray() {
    return std::make_shared<engine::ObjectTemplate>("BowSpray", [] {
        engine::Engine::BuildScope scope;
        engine::GameObject* root = engine::GameObject::Create("BowSpray");
        auto* fx = root->AddComponent<FrontWaveEffect>();
        fx->destroy = GameEffect::DestroyType::Manually;
        auto emitter = [&](const char* n) {
            auto* ps = engine::GameObject::Create(n, root)->AddComponent<engine::ParticleSystem>();
            ps->playOnAwake = false;
            fx->particleSystems.push_back(ps);
            return ps;
        };
        fx->leftParticles = emitter("left");
        fx->rightParticles = emitter("right");
        fx->middleParticles = emitter("middle");
        return root;
    });
}

TEST_F(PawnTest, SprayRunsWhileTheHullCutsTheWaterAndFadesOffItInTheAir) {
    auto* boat = Boat(kStart);
    const auto model = TestModel("Jetski4");
    boat->SetSkin(model.get());
    boat->frontWaveParticlesPrefab = BowSpray();
    Steps(1);
    boat->StartMoving();
    boat->accelerating = true;
    Seconds(1.0f);

    FrontWaveEffect* spray = boat->frontWaveParticles.get();
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->transform().parent(), boat->pivot);
    EXPECT_EQ(spray->leftParticles->transform().localPosition(), Vector3(-0.4f, 0, 1.0f));
    EXPECT_EQ(spray->rightParticles->transform().localPosition(), Vector3(0.4f, 0, 1.0f));
    EXPECT_EQ(spray->middleParticles->transform().localScale(), Vector3(1.5f, 1.5f, 1.5f));
    for (engine::ParticleSystem* ps : spray->particleSystems) {
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_GT(ps->rateOverTime, 0.0f);  // well above 3 units per second
        EXPECT_LE(ps->rateOverTime, 32.0f);
    }
    EXPECT_TRUE(boat->backWaveParticles->isPlaying());
    EXPECT_NEAR(boat->backWaveParticles->rateOverTime, boat->rb->velocity().z * 10.0f, 20.0f);

    // Lifted clear of the water: the spray stops, leaves the boat and is gone two seconds later.
    boat->rb->setUseGravity(false);
    boat->transform().setPosition({0, 8, kStart.z + 40});
    boat->rb->setVelocity({0, 0, 10});
    Steps(1);
    EXPECT_EQ(boat->frontWaveParticles.get(), nullptr);
    EXPECT_EQ(spray->transform().parent(), nullptr);
    EXPECT_FALSE(spray->middleParticles->isPlaying());
    EXPECT_FALSE(boat->backWaveParticles->isPlaying());
    engine::Ref<FrontWaveEffect> left = spray;
    Seconds(2.2f);
    EXPECT_FALSE(left);
}

TEST_F(PawnTest, WithoutAGameLogicTheProbesSkipOnlyTheBoatsOwnLayer) {
    engine::Object::Destroy(logic->gameObject());
    Steps(1);
    auto* boat = Boat(kStart);
    Steps(3);
    EXPECT_NEAR(boat->groundHeight, 0.0f, 1e-3f);  // the water, not the top of its own hull
    EXPECT_TRUE(boat->backGrounded);
    EXPECT_FALSE(boat->inAir);
}

TEST_F(PawnTest, JoinsTheRankingAtStartAndLeavesItWhenDestroyed) {
    auto* boat = Boat({0, kR, 30});
    boat->MakePlayer();
    Steps(1);
    ASSERT_EQ(logic->pawns.size(), 1u);
    EXPECT_FLOAT_EQ(boat->boostCancelDistance, 30.0f);
    engine::Object::Destroy(boat->gameObject());
    Steps(1);
    EXPECT_TRUE(logic->pawns.empty());
}

}  // namespace
}  // namespace boats_test
