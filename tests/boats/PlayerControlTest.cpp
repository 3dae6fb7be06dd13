// The player's input: steering by finger movement, the air spin, what blocks input, the stuck
// rescue, the distance counter, focus changes and the reset sequence.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "audio/GameSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "tests/boats/PlayerTestWorld.h"

using engine::Vector2;
using engine::Vector3;
using player_test::PlayerWorld;

namespace {

class PlayerControlTest : public PlayerWorld {};

TEST_F(PlayerControlTest, FingerMovementSteersScaledByAspectRatio) {
    struct Case {
        int width, height;
        float expectedAfterMove;
    };
    // 100 px within one step: 100 x aspect x 0.02 x 0.02 x 3300.
    const std::vector<Case> cases = {
        {1080, 1920, 74.25f},
        {1920, 1080, 100.0f * (1920.0f / 1080.0f) * 0.02f * 0.02f * 3300.0f},
        {1000, 1000, 132.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        player->direction = 0.0f;
        player->touching = false;
        PointerDown(Vector2(540.0f, 400.0f));
        Fixed();
        EXPECT_TRUE(player->touching);
        EXPECT_FLOAT_EQ(player->direction, 0.0f);
        PointerMove(Vector2(640.0f, 400.0f));
        Fixed();
        EXPECT_NEAR(player->direction, c.expectedAfterMove, 1e-3f);
        EXPECT_FALSE(player->autoAlignDirection);  // the finger holds the heading on the water
        Fixed();                                   // the base step clamps the heading
        EXPECT_FLOAT_EQ(player->direction, 60.0f);
        PointerUp(Vector2(640.0f, 400.0f));
        Fixed();
        EXPECT_FALSE(player->touching);
        EXPECT_TRUE(player->autoAlignDirection);
        EXPECT_LT(player->direction, 60.0f);  // relaxing back to straight ahead
    }
}

TEST_F(PlayerControlTest, WhatBlocksInput) {
    struct Case {
        std::string name;
        std::function<void(PlayerWorld&)> arrange;
        bool expected;
    };
    auto pointer = [](PlayerWorld&) { PlayerWorld::PointerDown(Vector2(500.0f, 500.0f)); };
    const std::vector<Case> cases = {
        {"pointer held", pointer, true},
        {"nothing held", [](PlayerWorld&) {}, false},
        {"up arrow",
         [](PlayerWorld&) {
             engine::InputEvent e;
             e.type = engine::InputEvent::Type::KeyDown;
             e.key = engine::KeyCode::UpArrow;
             engine::Input::Apply(e);
         },
         true},
        {"gamepad button 19",
         [](PlayerWorld&) {
             engine::InputEvent e;
             e.type = engine::InputEvent::Type::GamepadButtonDown;
             e.id = 19;
             engine::Input::Apply(e);
         },
         true},
        {"pointer over the interface",
         [pointer](PlayerWorld& w) {
             pointer(w);
             TouchControls::elementsUnder = [](Vector2 p) { return p.x > 400.0f ? 1u : 0u; };
         },
         false},
        {"interface elsewhere on screen",
         [pointer](PlayerWorld& w) {
             pointer(w);
             TouchControls::elementsUnder = [](Vector2 p) { return p.x < 100.0f ? 1u : 0u; };
         },
         true},
        {"console open",
         [pointer](PlayerWorld& w) {
             pointer(w);
             testing_support::MakeListener<testing_support::FakePlayerListener>()->console = true;
         },
         false},
        {"shop open",
         [pointer](PlayerWorld& w) {
             pointer(w);
             testing_support::MakeListener<testing_support::FakePlayerListener>()->blockingScreen = true;
         },
         false},
        {"cannot move",
         [pointer](PlayerWorld& w) {
             pointer(w);
             w.player->canMove = false;
         },
         false},
        {"crashed",
         [pointer](PlayerWorld& w) {
             pointer(w);
             w.player->crashed = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Input::Reset();
        testing_support::ClearListeners();
        TouchControls::elementsUnder = nullptr;
        player->canMove = true;
        player->crashed = false;
        c.arrange(*this);
        EXPECT_EQ(player->ActionInput(), c.expected);
    }
}

TEST_F(PlayerControlTest, HoldingOverAButtonNeitherThrottlesNorSteers) {
    TouchControls::elementsUnder = [](Vector2) { return 1u; };
    player->direction = 30.0f;
    PointerDown(Vector2(500.0f, 500.0f));
    Fixed();
    PointerMove(Vector2(700.0f, 500.0f));
    Fixed();
    EXPECT_FALSE(player->accelerating);
    EXPECT_FALSE(player->touching);
    EXPECT_LT(player->direction, 30.0f);
    EXPECT_GT(player->direction, 0.0f);
}

// Angular velocity about x after one step of holding in the air.
float SpinAfterOneStep(PlayerWorld& w, PlayerControl* p, float speedBefore, bool throttle) {
    w.Airborne();
    p->normalSpeed = 3.0f;
    p->fastSpeed = 10.0f;
    p->speed = speedBefore;
    p->accelerating = throttle;  // the base step eases speed towards this target first
    PlayerWorld::Fixed();
    return p->rb->angularVelocity().x;
}

TEST_F(PlayerControlTest, AirSpinGrowsWithSpeedAndSpinPowers) {
    PointerDown(Vector2(500.0f, 500.0f));
    const float full = SpinAfterOneStep(*this, player, 10.0f, true);
    EXPECT_LT(full, 0.0f) << "holding must lift the bow (negative spin about x)";

    EXPECT_FLOAT_EQ(SpinAfterOneStep(*this, player, 3.0f, false), 0.0f) << "no spin at normal speed";
    EXPECT_NEAR(SpinAfterOneStep(*this, player, 25.0f, true), full, std::fabs(full) * 1e-3f)
        << "beyond fast speed the spin is capped";

    struct Case {
        BoatPower power;
        float factor;
    };
    const std::vector<Case> cases = {
        {BoatPower(BoatPower::Type::SpinSpeed, BoatPower::ValueModifier::Multiply, 2.0f), 2.0f},
        {BoatPower(BoatPower::Type::SpinSpeed, BoatPower::ValueModifier::Divide, 4.0f), 0.25f},
        {BoatPower(BoatPower::Type::Coins, BoatPower::ValueModifier::Multiply, 3.0f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BoatPower::TypeName(c.power.type));
        Wear({c.power});
        EXPECT_NEAR(SpinAfterOneStep(*this, player, 10.0f, true), full * c.factor, std::fabs(full) * 1e-3f);
    }
}

TEST_F(PlayerControlTest, NoSpinWithoutAFlippableJumpOrDuringFlipOver) {
    PointerDown(Vector2(500.0f, 500.0f));
    Airborne();
    player->flippingOver = true;
    player->normalSpeed = 3.0f;
    player->fastSpeed = 10.0f;
    player->accelerating = true;
    Fixed();
    EXPECT_FLOAT_EQ(player->rb->angularVelocity().x, 0.0f);
    EXPECT_FALSE(player->accelerating) << "no throttle while flipping over";
}

TEST_F(PlayerControlTest, StuckRescueAfterTwoAndAHalfSecondsOfHolding) {
    // Pinned in place: holding cannot move it forward.
    player->rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
    player->rb->setPosition(Vector3(0.0f, 0.5f, 100.0f));
    PointerDown(Vector2(500.0f, 500.0f));
    Fixed(100);  // 2.0 s
    EXPECT_NEAR(player->stuckTimer, 2.0f, 1e-3f);
    PointerUp(Vector2(500.0f, 500.0f));
    Fixed(25);  // 0.5 s off the throttle: the count falls back, it is not cleared
    EXPECT_NEAR(player->stuckTimer, 1.5f, 1e-3f);
    PointerDown(Vector2(500.0f, 500.0f));
    Fixed(49);
    EXPECT_FALSE(player->reviving);
    Fixed(2);
    EXPECT_TRUE(player->reviving);
    EXPECT_FLOAT_EQ(player->stuckTimer, 0.0f);
    Fixed(12);  // past the 0.2 s wait: the boat is dropped 15 behind where it stood
    EXPECT_NEAR(player->transform().position().z, 85.0f, 1e-3f);
    EXPECT_GT(player->transform().position().y, 4.0f);
}

TEST_F(PlayerControlTest, ABoatThatGetsNoFurtherIsRescuedWhateverItsSpeed) {
    // Each case moves the boat by hand every step, t seconds after the start; the boat is never
    // slow along the track for long, so only its progress can tell it is stuck.
    struct Case {
        std::string name;
        bool holding;
        std::function<Vector3(float t)> place;  // where the boat is at t
        bool rescued;                           // within 6 s
    };
    auto circle = [](float t) {
        return Vector3(5.0f * std::cos(2.0f * t), 0.5f, 100.0f + 5.0f * std::sin(2.0f * t));
    };
    auto rocking = [](float t) {  // back and forth on a ramp's lip
        return Vector3(0.0f, 0.8f, 100.0f + 1.5f * std::sin(4.0f * t));
    };
    auto sideways = [](float t) {  // along a net, to and fro
        return Vector3(6.0f * std::sin(1.5f * t), 0.5f, 100.0f + 0.3f * std::sin(9.0f * t));
    };
    auto slowButOn = [](float t) { return Vector3(0.0f, 0.5f, 100.0f + 0.8f * t); };
    auto racing = [](float t) { return Vector3(3.0f * std::sin(t), 0.5f, 100.0f + 30.0f * t); };
    const std::vector<Case> cases = {
        {"circling, held", true, circle, true},
        {"rocking on a lip, held", true, rocking, true},
        {"drifting along a net, let go", false, sideways, true},
        {"slow but getting further", true, slowButOn, false},
        {"racing and weaving", true, racing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Input::Reset();
        player->reviving = false;
        player->canMove = true;
        player->stuckTimer = 0.0f;
        player->progressWatch = ProgressWatch{};
        player->rb->setConstraints(engine::RigidbodyConstraints::None);
        if (c.holding) PointerDown(Vector2(500.0f, 500.0f));
        float rescuedAt = -1.0f, zBefore = 0.0f;
        for (int i = 0; i < 300 && rescuedAt < 0.0f; ++i) {
            const float t = static_cast<float>(i) * player_test::kStep;
            const Vector3 here = c.place(t), next = c.place(t + player_test::kStep);
            player->rb->setPosition(here);
            player->rb->setVelocity((next - here) / player_test::kStep);
            zBefore = here.z;
            Fixed();
            if (player->reviving) rescuedAt = t;
        }
        EXPECT_EQ(rescuedAt >= 0.0f, c.rescued) << "rescued at " << rescuedAt;
        if (!c.rescued || rescuedAt < 0.0f) continue;
        // Counted from the best place reached, which each case reaches within its first second.
        EXPECT_GE(rescuedAt, ProgressWatch::kSeconds);
        EXPECT_LT(rescuedAt, ProgressWatch::kSeconds + 1.0f);
        player->rb->setPosition(Vector3(0.0f, 0.5f, zBefore));
        Fixed(12);  // the reset drops the boat 15 behind where it was
        EXPECT_NEAR(player->transform().position().z, zBefore - 15.0f, 0.5f);
        Fixed(30);
        EXPECT_FALSE(player->reviving);
    }
}

TEST_F(PlayerControlTest, ASpotThatHoldsTheBoatTwiceIsPassedTheSecondTime) {
    // A net the boat cannot get round: put back behind it, the boat runs into it again.
    auto pinAt = [this](float z) {
        player->rb->setConstraints(engine::RigidbodyConstraints::None);
        player->rb->setPosition(Vector3(0.0f, 0.5f, z));
        Fixed();
        player->rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
    };
    auto rescueDrop = [this] {
        for (int i = 0; i < 300 && !player->reviving; ++i)
            Fixed();
        EXPECT_TRUE(player->reviving);
        Fixed(12);
        return player->transform().position().z;
    };
    pinAt(100.0f);
    EXPECT_NEAR(rescueDrop(), 85.0f, 0.5f);
    Fixed(30);
    pinAt(100.5f);  // up against the same net
    EXPECT_NEAR(rescueDrop(), 100.5f + PlayerControl::kBeyondStuckSpot, 0.5f);
    Fixed(30);
    // Further on, a new spot: back behind it first, as before.
    pinAt(300.0f);
    EXPECT_NEAR(rescueDrop(), 285.0f, 0.5f);
    Fixed(30);
    // Never past the finish line.
    testing_support::MakeListener<testing_support::FakeCourseListener>()->finishLineZ = 305.0f;
    pinAt(300.0f);
    EXPECT_NEAR(rescueDrop(), 300.0f, 0.5f);
}

TEST_F(PlayerControlTest, TheHeldStuckRescueAlsoPassesASpotThatHoldsTheBoatTwice) {
    // Holding against a net: the slow-boat rescue fires first, and it shares the memory of where
    // the boat was put back.
    player->rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
    player->rb->setPosition(Vector3(0.0f, 0.5f, 100.0f));
    PointerDown(Vector2(500.0f, 500.0f));
    std::vector<float> drops;
    for (int i = 0; i < 1000 && drops.size() < 2; ++i) {
        Fixed();
        if (player->reviving) {
            Fixed(12);
            drops.push_back(player->transform().position().z);
            Fixed(30);
            player->rb->setConstraints(engine::RigidbodyConstraints::None);
            player->rb->setPosition(Vector3(0.0f, 0.5f, 100.0f));  // back up against it
            Fixed();
            player->rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
        }
    }
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_NEAR(drops[0], 85.0f, 0.5f);
    EXPECT_NEAR(drops[1], 100.0f + PlayerControl::kBeyondStuckSpot, 0.5f);
}

TEST_F(PlayerControlTest, ARescueNeverDropsTheBoatOntoAnObstacle) {
    // A net across the middle of the track exactly where the drop would be.
    engine::GameObject* net = engine::GameObject::Create("Net");
    net->transform().setPosition(Vector3(0.0f, 1.0f, 85.0f));
    net->AddComponent<engine::BoxCollider>()->setSize({6.0f, 2.6f, 0.9f});
    net->AddComponent<ObstacleBase>();
    Fixed();
    player->rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
    player->rb->setPosition(Vector3(0.0f, 0.5f, 100.0f));
    for (int i = 0; i < 300 && !player->reviving; ++i)
        Fixed();
    ASSERT_TRUE(player->reviving);
    Fixed(12);
    const float z = player->transform().position().z;
    // Behind it, clear of it by the hull's half length, and not much further.
    EXPECT_LT(z, 85.0f - 0.45f - 1.25f);
    EXPECT_GT(z, 85.0f - 12.0f);
}

TEST_F(PlayerControlTest, NoProgressRescueWaitsOutResetsAndCrashes) {
    // Held in place while being put back or wrecked: the count starts again afterwards.
    player->rb->setConstraints(engine::RigidbodyConstraints::FreezePosition);
    player->rb->setPosition(Vector3(0.0f, 0.5f, 100.0f));
    player->crashed = true;
    player->crashType = Pawn::CrashType::Sinking;  // an old wreck: nothing ends the run again
    Fixed(250);  // 5 s as a wreck
    EXPECT_FALSE(player->reviving);
    EXPECT_FLOAT_EQ(player->progressWatch.idle(), 0.0f);
    player->crashed = false;
    player->crashType = Pawn::CrashType::None;
    Fixed(150);  // 3 s more, not held: not yet
    EXPECT_FALSE(player->reviving);
    Fixed(55);
    EXPECT_TRUE(player->reviving);
}

TEST_F(PlayerControlTest, DistanceCounterAdvancesOneStepAtATime) {
    auto* ui = testing_support::MakeListener<testing_support::FakePlayerListener>();
    player->rb->setPosition(Vector3(0.0f, 0.5f, 1000.0f));
    Fixed(3);
    EXPECT_EQ(player->distance, 3);
    EXPECT_EQ(Var::totalDistance, 30);
    EXPECT_EQ(ui->distances, (std::vector<float>{10.0f, 20.0f, 30.0f}));
}

TEST_F(PlayerControlTest, FocusChangeEndsTheHoldWithoutAJumpInHeading) {
    PointerDown(Vector2(300.0f, 500.0f));
    Fixed();
    ASSERT_TRUE(player->touching);
    player->OnApplicationFocus(false);
    Fixed();  // the touch state clears one frame later
    EXPECT_FALSE(player->touching);
    EXPECT_FLOAT_EQ(player->direction, 0.0f);
    // The finger comes back far from where it was: a new hold starts there.
    PointerMove(Vector2(900.0f, 500.0f));
    Fixed();
    EXPECT_TRUE(player->touching);
    EXPECT_FLOAT_EQ(player->direction, 0.0f);
}

TEST_F(PlayerControlTest, ResetSequencePutsTheBoatBackAndBlocksASecondReset) {
    auto* ui = testing_support::MakeListener<testing_support::FakePlayerListener>();
    auto* tutorial = testing_support::MakeListener<testing_support::FakeTutorialListener>();
    tutorial->jumpsFailed = 2;
    // The camera sits below the boats: the boat snaps it directly.
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<GameCamera>();
    camera->SetTarget(player);
    Var::tutorialCompleted = false;

    player->crashed = true;
    player->crashType = Pawn::CrashType::Sinking;
    player->flipCount = 2;
    player->direction = 20.0f;
    player->ResetPlayer(50.0f);
    player->ResetPlayer(90.0f);  // ignored: one reset at a time
    EXPECT_TRUE(player->reviving);
    EXPECT_FALSE(player->canMove);
    Fixed(12);
    EXPECT_FALSE(player->crashed);
    EXPECT_EQ(player->crashType, Pawn::CrashType::None);
    EXPECT_EQ(player->flipCount, 0);
    EXPECT_NEAR(player->transform().position().z, 50.0f, 1e-3f);
    EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-3f);
    EXPECT_EQ(ui->fades, (std::vector<std::string>{"FadeToBlack", "FadeToGame"}));
    EXPECT_EQ(tutorial->calls, std::vector<std::string>{"hand"}) << "the text hint waits for the third failed jump";
    EXPECT_NEAR(camera->target.z, 50.0f, 1e-3f) << "the camera snapped onto the boat where it was put back";
    EXPECT_FALSE(player->canMove);
    Fixed(26);
    EXPECT_FALSE(player->reviving);
    EXPECT_TRUE(player->canMove);

    tutorial->jumpsFailed = 3;
    tutorial->calls.clear();
    player->ResetPlayer(60.0f);
    Fixed(12);
    EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"hand", "text"}));
    EXPECT_NEAR(camera->target.z, 60.0f, 1e-3f);
}

TEST_F(PlayerControlTest, ResetIsIgnoredOutsideGameplay) {
    logic->gameState = GameState::GameOver;
    player->ResetPlayer(10.0f);
    EXPECT_FALSE(player->reviving);
    EXPECT_TRUE(player->canMove);
}

TEST_F(PlayerControlTest, EngineSoundSwellsOnTheWaterAndFadesInTheAir) {
    PointerDown(Vector2(500.0f, 500.0f));
    Fixed(10);
    EXPECT_NEAR(player->engineVolume, 0.4f, 1e-4f);
    EXPECT_NEAR(player->enginePitch, 0.4f, 1e-4f);
    Fixed(60);
    EXPECT_NEAR(player->engineVolume, 1.5f, 0.05f);
    EXPECT_NEAR(player->enginePitch, 1.0f, 0.05f);
    Airborne();
    Fixed(10);  // still holding: the engine fades anyway once airborne
    EXPECT_LT(player->engineVolume, 1.5f - 0.3f);
}

TEST_F(PlayerControlTest, RunOutAfterACrashOrTheEndOfTheRace) {
    struct Case {
        std::string name;
        GameState state;
        GameOverType over;
        bool crashed;
        Pawn::CrashType crash;
        float z;                 // the boat's track position; the finish line is at 100
        float velocityZ, speed;  // after one step from 10 units per second and speed value 5
    };
    const float cut = 10.0f * (1.0f - 2.0f * 0.02f);
    const std::vector<Case> cases = {
        {"sinking", GameState::Gameplay, GameOverType::None, true, Pawn::CrashType::Sinking, 50, cut, 0},
        // The tumble itself slows a wreck; the run-out leaves its speed value alone.
        {"tumbling wreck", GameState::Gameplay, GameOverType::None, true, Pawn::CrashType::Generic, 50, cut,
         5},
        {"crash game over", GameState::GameOver, GameOverType::Crash, false, Pawn::CrashType::None, 50, cut,
         0},
        {"won, still crossing the line", GameState::GameOver, GameOverType::WinRace, false,
         Pawn::CrashType::None, 110, 10, 0},
        {"won, well past the line", GameState::GameOver, GameOverType::WinRace, false, Pawn::CrashType::None,
         130, cut, 0},
        {"racing", GameState::Gameplay, GameOverType::None, false, Pawn::CrashType::None, 50, 10, 5},
    };
    testing_support::MakeListener<testing_support::FakeCourseListener>()->finishLineZ = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic->gameState = c.state;
        logic->gameOverType = c.over;
        player->rb->setUseGravity(false);
        player->rb->setPosition(Vector3(0.0f, 20.0f, c.z));
        player->rb->setVelocity(Vector3(0.0f, 0.0f, 10.0f));
        player->crashed = c.crashed;
        player->crashType = c.crash;
        player->canMove = false;  // no drive force, so only the run-out and the tumble slow it
        player->accelerating = false;
        player->normalSpeed = player->fastSpeed = 5.0f;
        player->speed = 5.0f;
        Fixed();
        EXPECT_NEAR(player->rb->velocity().z, c.velocityZ, 1e-3f);
        EXPECT_FLOAT_EQ(player->speed, c.speed);
    }
}

TEST_F(PlayerControlTest, SceneStartWearsTheTriedOrTheSelectedModel) {
    AddModel("Jetski4", {});
    AddModel("Tug1", {});
    struct Case {
        std::string selected, tried;
        std::string worn;  // empty: no model
    };
    const std::vector<Case> cases = {
        {"Jetski4", "", "Jetski4"},
        {"jetski4", "", "Jetski4"},  // names match without regard to case
        {"Jetski4", "TUG1", "Tug1"},
        {"Jetski4", "Hovercraft", ""},  // a trial of a model that is not there wears none
        {"Nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected + "/" + c.tried);
        Var::selectedShipName = c.selected;
        Var::tempSelectedShip = c.tried;
        PlayerControl* fresh = MakePlayer(Vector3(0.0f, 0.5f, 0.0f));
        Fixed();
        ASSERT_TRUE(fresh->hasStarted());
        if (c.worn.empty()) {
            EXPECT_FALSE(fresh->currentSkin);
        } else {
            ASSERT_TRUE(fresh->currentSkin);
            EXPECT_EQ(fresh->currentSkin->gameObject()->name, c.worn);
        }
        EXPECT_FLOAT_EQ(fresh->maxJumpSpeed, 60.0f);
        EXPECT_FLOAT_EQ(fresh->rb->maxAngularVelocity(), 7.0f);
        engine::Object::Destroy(fresh->gameObject());
    }
}

TEST_F(PlayerControlTest, WindPlaysOnlyInTheAirAndTheEngineFollowsItsLoudness) {
    engine::GameObject* windObject = engine::GameObject::Create("wind", player->gameObject());
    auto* windSource = windObject->AddComponent<engine::AudioSource>();
    auto* wind = windObject->AddComponent<GameSound>();
    wind->destroyAfterPlayed = false;
    player->midAirSource = wind;
    auto* engineSource = player->gameObject()->AddComponent<engine::AudioSource>();
    auto* engineSound = player->gameObject()->AddComponent<GameSound>();
    engineSound->destroyAfterPlayed = false;
    player->engineGameSound = engineSound;
    player->StartMoving();
    EXPECT_FALSE(windSource->enabled());

    PointerDown(Vector2(500.0f, 500.0f));
    Fixed(5);
    EXPECT_FALSE(windSource->enabled()) << "no wind on the water";
    EXPECT_NEAR(engineSound->volume, 0.2f, 1e-4f);
    EXPECT_NEAR(engineSource->pitch, 0.2f, 1e-4f);

    Airborne();
    player->rb->setVelocity(Vector3(0.0f, -20.0f, 0.0f));
    Fixed();
    EXPECT_TRUE(windSource->enabled());
    // |vy| x 0.01 (the fall slows a little in the step) capped at 0.4, plus 0.1.
    EXPECT_NEAR(wind->volume, 0.3f, 0.01f);

    logic->gameState = GameState::GameOver;
    Fixed();
    EXPECT_FALSE(windSource->enabled()) << "the run is over";
}

TEST_F(PlayerControlTest, AfterTheFinishTheBoatRightsItselfOnTheWater) {
    testing_support::MakeListener<testing_support::FakeCourseListener>()->finishLineZ = 10.0f;
    logic->gameState = GameState::GameOver;
    logic->gameOverType = GameOverType::WinRace;
    struct Case {
        float z;
        bool rights;
    };
    for (const Case& c : {Case{20.0f, true}, Case{5.0f, false}}) {
        SCOPED_TRACE(c.z);
        // Rolled about its own long axis, which its capsule hull does not feel; nothing else rights it.
        player->canFlip = true;
        player->rb->setPosition(Vector3(0.0f, 0.5f, c.z));
        player->rb->setRotation(engine::Quaternion::Euler(0.0f, 0.0f, 40.0f));
        player->rb->setAngularVelocity(Vector3::zero());
        Fixed(5);
        const float angle = engine::Quaternion::Angle(player->rb->rotation(), engine::Quaternion::identity());
        if (c.rights) {
            EXPECT_LT(angle, 40.0f * 0.5f);
        } else {
            EXPECT_NEAR(angle, 40.0f, 1.0f);
        }
    }
}

}  // namespace
