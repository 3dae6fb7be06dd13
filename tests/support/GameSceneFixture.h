#pragma once
// A clean engine with the game's scenes registered and what a new process starts with: the bots'
// launch-long memory cleared and the progress reset. Input and the interface's listener slots are
// cleared after each test.

#include "boats/BotBoat.h"
#include "boats/Pawn.h"
#include "content/GameScene.h"
#include "core/Var.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeListeners.h"

namespace testing_support {

class GameSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterScenes();
        BotBoat::started = false;
        BotBoat::ResetUsedSkins();
        BotBoat::ResetDifficulty();
        Pawn::baseNormalSpeed = 6.0f;
        Var::ResetData();
    }
    void TearDown() override {
        engine::InputSystem::Uninstall();
        engine::Input::Reset();
        ClearListeners();
        EngineTest::TearDown();
    }
};

}  // namespace testing_support
