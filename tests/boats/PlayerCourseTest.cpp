// The player's boat on the test course wearing the default model, through real contacts: the ramp
// launches it, holding spins it into paid flips, and the water ends the jump.

#include <gtest/gtest.h>

#include <string>

#include "boats/PlayerControl.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "content/boats/BoatCatalogue.h"
#include "core/GameLogic.h"
#include "core/Var.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "tests/boats/PlayerTestWorld.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using engine::Vector2;
using player_test::kStep;
using player_test::PlayerWorld;

class PlayerCourseTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(kStep);
        engine::Screen::SetSize(1080, 1920);
        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        course = content::TestCourse::Build(logic);
        logic->shipSkins = content::BoatCatalogue();
        logic->perfectBoostValues = content::PerfectBoostValues();
        Step(1, kStep);
        PlayerWorld::ResetGlobals();
        Var::levelCompleteDistance = 0;
        player =
            content::BoatAssembly::MakeBoat<PlayerControl>({0, content::BoatAssembly::kHullRadius, 0}, "Player");
        Step(1, kStep);
        logic->gameState = GameState::Gameplay;
        player->StartMoving();
    }
    void TearDown() override {
        engine::Input::Reset();
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }

    // Steps until the boat has left the water and come back down (or `maxSteps` ran out).
    void RunThroughJump(int maxSteps, bool releaseAfterFirstFlip) {
        bool wasInAir = false;
        for (int i = 0; i < maxSteps; ++i) {
            Step(1, kStep);
            if (releaseAfterFirstFlip && player->flipCount >= 1)
                PlayerWorld::PointerUp(Vector2(540.0f, 500.0f));
            if (player->inAir) wasInAir = true;
            if (wasInAir && !player->inAir) return;
            if (player->crashed) return;
        }
    }

    GameLogic* logic = nullptr;
    content::TestCourse course;
    PlayerControl* player = nullptr;

  private:
    testing_support::ScratchDataFolder dataFolder_{"course"};
};

TEST_F(PlayerCourseTest, WearsTheSelectedModel) {
    ASSERT_TRUE(player->currentSkin);
    EXPECT_EQ(player->currentSkin->gameObject()->name, "Jetski4");
}

TEST_F(PlayerCourseTest, HoldingThroughTheRampFlipsAndPaysEveryFlip) {
    PlayerWorld::PointerDown(Vector2(540.0f, 500.0f));
    RunThroughJump(1500, true);
    EXPECT_EQ(Var::jumps, 1);
    EXPECT_GE(player->totalFlipCount, 1);
    EXPECT_LE(player->totalFlipCount, 3);
    EXPECT_DOUBLE_EQ(Var::score, 10.0 * player->totalFlipCount);
    EXPECT_EQ(Var::totalFlips, player->totalFlipCount);
    if (player->crashed) {
        // Came down on its back: the ceiling probe found the water over its deck.
        EXPECT_EQ(player->crashType, Pawn::CrashType::Sinking);
    } else {
        EXPECT_EQ(player->flipCount, 0) << "touch-down ends the jump's count";
    }
}

TEST_F(PlayerCourseTest, ReleasingBeforeTheRampJumpsLevelAndLandsWithoutBoost) {
    // Throttle up to the ramp's foot, then let go: no take-off kick and no spin in the air.
    PlayerWorld::PointerDown(Vector2(540.0f, 500.0f));
    while (player->transform().position().z < content::TestCourse::kRampZ - 2.0f)
        Step(1, kStep);
    PlayerWorld::PointerUp(Vector2(540.0f, 500.0f));
    RunThroughJump(1500, false);
    EXPECT_EQ(Var::jumps, 1);
    EXPECT_FALSE(player->inAir);
    EXPECT_FALSE(player->crashed);
    EXPECT_EQ(player->totalFlipCount, 0);
    EXPECT_FLOAT_EQ(player->perfectBoost, 0.0f);
    EXPECT_EQ(player->perfectCount, 1) << "a level landing down the track is perfect";
}

}  // namespace
