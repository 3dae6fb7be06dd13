// The player's scoring and crashes: flips counted in the air, the landing boost and perfect streak,
// coin streaks, what a crash records and when it ends the run, and the unsinkable flip-over.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "audio/Sound.h"
#include "content/sounds/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Quaternion.h"
#include "tests/boats/PlayerTestWorld.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using player_test::PlayerWorld;
using CrashType = Pawn::CrashType;
using SpecificCrashType = Pawn::SpecificCrashType;

namespace {

class PlayerScoringTest : public PlayerWorld {
  protected:
    // One physics step with the bow pitched `pitch` degrees (negative = bow up).
    void PitchStep(float pitch) {
        player->rb->setRotation(Quaternion::Euler(pitch, 0.0f, 0.0f));
        player->rb->setAngularVelocity(Vector3::zero());
        Fixed();
    }

    // Sets the boat down just above the water after `flips` flips of a flippable jump.
    void LandAfter(int flips, Quaternion attitude = Quaternion::identity()) {
        player->rb->setUseGravity(true);
        player->rb->setPosition(Vector3(0.0f, 1.5f, player->transform().position().z));
        player->rb->setRotation(attitude);
        engine::Physics::SyncTransforms();
        player->inAir = true;
        player->canFlip = true;
        player->flipCount = flips;
        player->Landing();
    }
};

TEST_F(PlayerScoringTest, AFlipCountsOnlyAfterTheBowRoseAndThenFellBelowMinusHalf) {
    struct Case {
        std::string name;
        std::vector<float> pitches;
        int flips;
    };
    // fy = -sin(pitch): -40 puts the bow up (0.64), 40 down (-0.64), 20 down but only -0.34.
    const std::vector<Case> cases = {
        {"nose down without rising first", {0, 40, 60}, 0},
        {"rose, but never fell far enough", {-40, 20, 10}, 0},
        {"one full somersault", {-40, 0, 40}, 1},
        {"staying nose down counts once", {-40, 40, 60, 40, 80}, 1},
        {"three somersaults", {-40, 40, -40, 40, -40, 40}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Airborne();
        player->flipCount = 0;
        player->completingFlip = false;
        for (float p : c.pitches)
            PitchStep(p);
        EXPECT_EQ(player->flipCount, c.flips);
    }
}

TEST_F(PlayerScoringTest, FlipsPayCoinsAndShowRunningTotals) {
    auto* ui = testing_support::MakeListener<testing_support::FakePlayerListener>();
    Var::score = 0;
    const auto flipMessages = [ui] {
        std::vector<int> shown;
        for (const auto& [message, value] : ui->popups)
            if (message == PlayerControl::FollowMessage::FlipCount) shown.push_back(value);
        return shown;
    };
    Airborne();
    for (float p : {-40.0f, 40.0f, -40.0f, 40.0f, -40.0f, 40.0f})
        PitchStep(p);
    EXPECT_EQ(flipMessages(), (std::vector<int>{10, 20, 30}));
    EXPECT_DOUBLE_EQ(Var::score, 30.0);
    EXPECT_EQ(Var::coinsFromFlips, 30);
    EXPECT_EQ(Var::totalFlips, 3);
    EXPECT_EQ(player->totalFlipCount, 3);

    // A higher earnings level pays the multiplied amount, truncated: 10 x 1.4 = 14.
    Var::earningLevel = 5;
    ui->popups.clear();
    PitchStep(-40.0f);
    PitchStep(40.0f);
    EXPECT_EQ(flipMessages(), (std::vector<int>{14 * 4}));
}

TEST_F(PlayerScoringTest, NoFlipsCountedOnALowHopOrForATumblingWreck) {
    Airborne();
    player->canFlip = false;
    for (float p : {-40.0f, 40.0f})
        PitchStep(p);
    EXPECT_EQ(player->flipCount, 0);

    // The practice race goes on after a crash; the wreck's tumble must not pay.
    Var::tutorialCompleted = false;
    Airborne();
    player->crashed = true;
    player->crashType = CrashType::Generic;
    for (float p : {-40.0f, 40.0f, -40.0f, 40.0f})
        PitchStep(p);
    EXPECT_EQ(player->flipCount, 0);
    EXPECT_DOUBLE_EQ(Var::score, 0.0);
}

TEST_F(PlayerScoringTest, LandingBoostByFlipsAndBoostLevel) {
    struct Case {
        std::string name;
        int boostLevel;
        int flips;
        std::vector<BoatPower> powers;
        Quaternion attitude;
        float boost;
    };
    const Quaternion level = Quaternion::identity();
    const std::vector<Case> cases = {
        {"two flips, level 1", 1, 2, {}, level, 50.0f},
        {"two flips, level 32", 32, 2, {}, level, 100.0f},
        {"one flip", 1, 1, {}, level, 25.0f},
        {"more flips than the table uses the last entry", 1, 7, {}, level, 100.0f},
        {"boost power",
         1,
         2,
         {BoatPower(BoatPower::Type::Boost, BoatPower::ValueModifier::Add, 5.0f)},
         level,
         55.0f},
        {"no flips", 1, 0, {}, level, 0.0f},
        {"upside down", 1, 5, {}, Quaternion::Euler(0.0f, 0.0f, 180.0f), 0.0f},
        {"on its side", 1, 2, {}, Quaternion::Euler(0.0f, 0.0f, 85.0f), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Var::boostLevel = c.boostLevel;
        player->StartMoving();
        Wear(c.powers);
        player->perfectBoost = 0.0f;
        LandAfter(c.flips, c.attitude);
        EXPECT_NEAR(player->perfectBoost, c.boost, 1e-3f);
        EXPECT_EQ(player->flipCount, 0) << "the landing clears the flip counter";
    }
}

TEST_F(PlayerScoringTest, LandingCountsDoubleAndTripleFlipsAndPicksTheMessage) {
    auto* ui = testing_support::MakeListener<testing_support::FakePlayerListener>();
    // The camera's boost overlays: with no boost sounds every landing asks for level 0, which hides
    // them all, so an overlay shown before a landing is hidden after it.
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<GameCamera>();
    camera->boostEffect1 = engine::GameObject::Create("Boost1");
    int hidden = 0;
    logic->perfectBoostValues = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int flips : {2, 3, 3, 10, 9}) {
        camera->boostEffect1->SetActive(true);
        LandAfter(flips);
        if (!camera->boostEffect1->activeSelf()) ++hidden;
    }
    const auto& shown = ui->popups;
    EXPECT_EQ(Var::doubleFlips, 1);
    EXPECT_EQ(Var::tripleFlips, 2);
    using M = PlayerControl::FollowMessage;
    EXPECT_EQ(
        shown,
        (std::vector<std::pair<M, int>>{
            {M::Landing, 2}, {M::Landing, 3}, {M::Landing, 3}, {M::LandingPerfect, 10}, {M::Landing, 9}}));
    EXPECT_EQ(hidden, 5) << "every boosted landing reached the camera";
}

TEST_F(PlayerScoringTest, WithTheGamesSoundsATripleFlipReachesTheTopBoostLevel) {
    // The boost level is capped by the boost-start sounds the game ships: the table must hold one
    // per level or the biggest effect never shows.
    Sound* table = content::sounds::CreateSoundObject();
    ASSERT_EQ(The::sound.get(), table);
    // The camera shows one overlay per boost level; which one is up right after a landing says the level.
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<GameCamera>();
    cam->boostEffect1 = engine::GameObject::Create("Boost1");
    cam->boostEffect2 = engine::GameObject::Create("Boost2");
    cam->boostEffect3 = engine::GameObject::Create("Boost3");
    auto shownLevel = [cam] {
        for (int l = 3; l >= 1; --l)
            if ((l == 1 ? cam->boostEffect1 : l == 2 ? cam->boostEffect2 : cam->boostEffect3)->activeSelf()) return l;
        return 0;
    };
    std::vector<int> camera;
    logic->perfectBoostValues = {0, 1, 1, 1, 1, 1};
    std::vector<engine::AudioClipPtr> heard;
    for (int flips : {1, 2, 3, 5}) {
        LandAfter(flips);
        camera.push_back(shownLevel());
        engine::AudioClipPtr last;
        for (auto& go : engine::Engine::Get().objects())
            if (go->name == "TempAudio" && !go->isDestroying())
                if (auto* src = go->GetComponent<engine::AudioSource>()) last = src->clip;
        heard.push_back(last);
        for (auto& go : engine::Engine::Get().objects())
            if (go->name == "TempAudio") engine::Object::Destroy(go.get());
        Fixed();
    }
    EXPECT_EQ(camera, (std::vector<int>{1, 2, 3, 3}));
    ASSERT_GE(table->boostStartSounds.size(), 4u);
    EXPECT_EQ(heard, (std::vector<engine::AudioClipPtr>{table->boostStartSounds[1], table->boostStartSounds[2],
                                                         table->boostStartSounds[3], table->boostStartSounds[3]}));
}

TEST_F(PlayerScoringTest, PerfectStreakBreaksOnANoseDownLandingButTheBoostStays) {
    player->StartMoving();
    LandAfter(1);
    LandAfter(1);
    EXPECT_EQ(player->perfectCount, 2);
    EXPECT_EQ(Var::perfectLandingStreak, 2);
    // Bow well below the stern: the front ray is much shorter than the back one.
    player->perfectBoost = 0.0f;
    LandAfter(1, Quaternion::Euler(45.0f, 0.0f, 0.0f));
    EXPECT_EQ(player->perfectCount, 0);
    EXPECT_EQ(Var::perfectLandingStreak, 2);
    EXPECT_NEAR(player->perfectBoost, 25.0f, 1e-3f);
    // Facing back up the track is never perfect, however level.
    LandAfter(1, Quaternion::Euler(0.0f, 180.0f, 0.0f));
    EXPECT_EQ(player->perfectCount, 0);
    // The debug switch makes it perfect anyway.
    testing_support::MakeListener<testing_support::FakePlayerListener>()->alwaysPerfect = true;
    LandAfter(1, Quaternion::Euler(0.0f, 180.0f, 0.0f));
    EXPECT_EQ(player->perfectCount, 1);
}

TEST_F(PlayerScoringTest, LowHopLandingLevelsTheBoatWithoutBoost) {
    player->rb->setVelocity(Vector3(1.0f, -6.0f, 12.0f));
    player->inAir = true;
    player->canFlip = false;
    player->flipCount = 0;
    player->Landing();
    EXPECT_EQ(player->rb->velocity(), Vector3(1.0f, 0.0f, 12.0f));
    EXPECT_EQ(player->rb->angularVelocity(), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(player->perfectBoost, 0.0f);
    EXPECT_EQ(player->perfectCount, 0) << "no perfect test on a low hop";
    EXPECT_TRUE(player->canStartRot);
}

TEST_F(PlayerScoringTest, BoostEndsAfterBoostTimeUnlessALaterLandingRenewsIt) {
    LandAfter(2);
    ASSERT_GT(player->perfectBoost, 0.0f);
    Fixed(150);  // 3 s
    LandAfter(2);
    Fixed(75);  // 4.5 s after the first landing, 1.5 s after the second
    EXPECT_GT(player->perfectBoost, 0.0f);
    Fixed(130);
    EXPECT_FLOAT_EQ(player->perfectBoost, 0.0f);

    // Taking off ends the boost at once.
    LandAfter(2);
    player->Jump();
    EXPECT_FLOAT_EQ(player->perfectBoost, 0.0f);
    EXPECT_EQ(player->boostID, PlayerControl::kNoBoostCall);
}

TEST_F(PlayerScoringTest, TakeOffKicksASpinOncePerJumpWhileHolding) {
    PointerDown(Vector2(500.0f, 500.0f));
    player->rb->setPosition(Vector3(0.0f, 3.0f, 0.0f));
    player->rb->setVelocity(Vector3(0.0f, 8.0f, 10.0f));
    player->Jump();
    EXPECT_TRUE(player->canFlip);
    EXPECT_FALSE(player->canStartRot);
    EXPECT_EQ(Var::jumps, 1);
    EXPECT_LT(player->rb->angularVelocity().x, -1.0f) << "the kick lifts the bow";

    player->rb->setAngularVelocity(Vector3::zero());
    player->Jump();  // no landing in between: no second kick
    EXPECT_FLOAT_EQ(player->rb->angularVelocity().x, 0.0f);
    EXPECT_EQ(Var::jumps, 2);

    // A weak take-off counts as a jump but cannot flip.
    player->canStartRot = true;
    player->rb->setVelocity(Vector3(0.0f, 3.0f, 10.0f));
    player->Jump();
    EXPECT_FALSE(player->canFlip);
    EXPECT_TRUE(player->canStartRot);
    EXPECT_EQ(Var::jumps, 3);
}

TEST_F(PlayerScoringTest, CoinsCloserThanAStreakWindowShowAsOneSum) {
    auto* ui = testing_support::MakeListener<testing_support::FakePlayerListener>();
    std::vector<double>& effects = ui->coinEffects;
    Var::score = 0;
    player->AddCoins(1);
    Simulate(0.2f);
    player->AddCoins(2);
    Simulate(0.2f);
    EXPECT_TRUE(effects.empty()) << "the streak is still open 0.2 s after the last coin";
    Simulate(0.2f);
    player->AddCoins(4);
    Simulate(0.5f);
    EXPECT_EQ(effects, (std::vector<double>{3.0, 4.0}));
    EXPECT_DOUBLE_EQ(Var::score, 7.0);
    EXPECT_EQ(Var::coinsCollectedOnTrack, 7);
    EXPECT_EQ(Var::coinsCollectedOnTrackTotal, 7);

    // Earnings and coin powers scale the amount.
    effects.clear();
    Var::earningLevel = 2;  // x1.1
    Wear({BoatPower(BoatPower::Type::Coins, BoatPower::ValueModifier::Multiply, 2.0f)});
    player->AddCoins(5);
    Simulate(0.5f);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0], 11.0, 1e-4);
    EXPECT_EQ(Var::coinsCollectedOnTrack, 7 + 11);
}

TEST_F(PlayerScoringTest, CrashRecordsWhatEndedTheRunAndEndsItAfterTheDelay) {
    struct Case {
        CrashType type;
        int preCrashFlips;
        SpecificCrashType recorded;
        float delay;
        int sinkInARow;
        int timesCrashed;
    };
    const std::vector<Case> cases = {
        {CrashType::Generic, 0, SpecificCrashType::SolidCrash, 2.5f, 0, 1},
        {CrashType::Sinking, 1, SpecificCrashType::Sinking, 2.0f, 3, 0},
        {CrashType::Sinking, 0, SpecificCrashType::ObstacleCrash, 2.0f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ResetGlobals();
        Var::sinkInARow = 2;
        logic->gameState = GameState::Gameplay;
        logic->initialCrashType = SpecificCrashType::None;
        player->crashed = false;
        player->crashType = CrashType::None;
        player->preCrashFlipCount = c.preCrashFlips;
        testing_support::ClearListeners();
        auto* ui = testing_support::MakeListener<testing_support::FakeRunListener>();
        const auto& overs = ui->gameOvers;

        player->Crash(c.type, false);
        EXPECT_TRUE(player->crashed);
        EXPECT_EQ(logic->initialCrashType, c.recorded);
        EXPECT_EQ(Var::sinkInARow, c.sinkInARow);
        EXPECT_EQ(Var::timesCrashed, c.timesCrashed);
        ASSERT_EQ(overs.size(), 1u);
        EXPECT_EQ(overs[0].first, GameOverType::Crash);
        EXPECT_FLOAT_EQ(overs[0].second, c.delay);
        EXPECT_EQ(logic->gameState, GameState::GameOver) << "the run ended at once";
        EXPECT_EQ(logic->gameOverType, GameOverType::Crash);

        // The wreck reaching the water: the record stays, the sinking streak ends.
        player->Crash(CrashType::Sinking, true);
        EXPECT_EQ(logic->initialCrashType, c.recorded);
        EXPECT_EQ(Var::sinkInARow, 0);
        EXPECT_EQ(overs.size(), 1u) << "a run that is over is not ended again";
    }
}

TEST_F(PlayerScoringTest, TutorialCrashPutsTheBoatBackInsteadOfEndingTheRun) {
    struct Case {
        CrashType type;
        int framesBeforeReset;  // the crash delay, in steps
    };
    for (const Case& c : {Case{CrashType::Generic, 125}, Case{CrashType::Sinking, 100}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Var::tutorialCompleted = false;
        testing_support::ClearListeners();
        auto* tutorial = testing_support::MakeListener<testing_support::FakeTutorialListener>();
        tutorial->resetPoint = 440.0f;
        auto* run = testing_support::MakeListener<testing_support::FakeRunListener>();
        player->Crash(c.type, false);
        EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"hide", "failed"}));
        Fixed(c.framesBeforeReset - 2);
        EXPECT_FALSE(player->reviving);
        Fixed(4);
        EXPECT_TRUE(player->reviving);
        Fixed(40);
        EXPECT_FALSE(player->crashed);
        EXPECT_NEAR(player->transform().position().z, 440.0f, 1e-3f);
        EXPECT_TRUE(run->gameOvers.empty());
        EXPECT_EQ(logic->gameState, GameState::Gameplay);
    }
}

TEST_F(PlayerScoringTest, TutorialResetPointIsReadWhenTheResetRuns) {
    // The practice checkpoint depends on where the boat is; a wreck drifts on after the crash,
    // so the point is taken when the boat is put back, not when it crashed.
    Var::tutorialCompleted = false;
    auto* tutorial = testing_support::MakeListener<testing_support::FakeTutorialListener>();
    tutorial->resetPoint = 300.0f;
    player->Crash(CrashType::Sinking, false);
    Fixed(50);
    tutorial->resetPoint = 580.0f;  // it drifted past the next one meanwhile
    Fixed(80);
    ASSERT_TRUE(player->reviving);
    Fixed(20);
    EXPECT_NEAR(player->transform().position().z, 580.0f, 1e-3f);
}

TEST_F(PlayerScoringTest, UnsinkableBoatFlipsOverOnceInsteadOfSinking) {
    Wear({BoatPower(BoatPower::Type::Unsinkable, BoatPower::ValueModifier::Multiply, 1.0f)});
    auto* run = testing_support::MakeListener<testing_support::FakeRunListener>();
    player->rb->setVelocity(Vector3(0.0f, 0.0f, 20.0f));
    player->Crash(CrashType::Sinking, false);
    EXPECT_FALSE(player->crashed);
    EXPECT_TRUE(player->flippingOver);
    EXPECT_NEAR(player->rb->velocity().z, 6.0f, 1e-4f);
    player->Crash(CrashType::Sinking, false);  // ignored while flipping over
    EXPECT_NEAR(player->rb->velocity().z, 6.0f, 1e-4f);
    EXPECT_FALSE(player->crashed);

    // It ducks, jumps out of the water and comes back down upright.
    float highest = 0.0f;
    int frames = 0;
    while (player->flippingOver && frames < 500) {
        Fixed();
        highest = std::max(highest, player->transform().position().y);
        ++frames;
    }
    EXPECT_FALSE(player->flippingOver);
    EXPECT_GT(highest, 2.0f);
    EXPECT_TRUE(player->canBob);
    EXPECT_FALSE(player->crashed);
    EXPECT_TRUE(run->gameOvers.empty());

    // A solid crash still wrecks it.
    player->Crash(CrashType::Generic, false);
    EXPECT_TRUE(player->crashed);
    EXPECT_EQ(run->gameOvers.size(), 1u);
    EXPECT_EQ(logic->gameOverType, GameOverType::Crash);
}

TEST_F(PlayerScoringTest, UpsideDownUnsinkableBoatOnTheWaterFlipsBackOver) {
    Var::unsinkableActive = true;
    player->canFlip = true;  // came down on its back after a flippable jump, so nothing rights it
    player->rb->setRotation(Quaternion::Euler(0.0f, 0.0f, 180.0f));
    player->rb->setPosition(Vector3(0.0f, 0.5f, 10.0f));
    Fixed();
    EXPECT_TRUE(player->flippingOver);
    EXPECT_FALSE(player->crashed);
}

}  // namespace
