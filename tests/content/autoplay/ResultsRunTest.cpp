// A race of the real "Game" scene driven past its finish through the results as a player goes:
// the run's coins reach the balance, the game is counted and the game reloads its own scene.

#include <gtest/gtest.h>

#include "boats/BotBoat.h"
#include "boats/Pawn.h"
#include "content/GameScene.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/RaceRunner.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

class ResultsRunTest : public testing_support::GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Var::tutorialCompleted = true;
        Var::firstRunInSession = false;
        Var::SaveData();
    }
    testing_support::ScratchDataFolder dataFolder_{"results-run"};
};

TEST_F(ResultsRunTest, TheDriverCollectsTheRewardAndTheGameReloadsItself) {
    engine::InputSystem::Install(std::make_unique<content::Autopilot>());
    content::RaceRunner::Settings s;
    s.sceneName = content::kGameScene;
    s.maxRaceSeconds = 120.0f;
    content::RaceRunner runner(s);
    ASSERT_TRUE(runner.BeginRace(0, 43));
    const int loads = engine::SceneManager::loadCount();
    bool over = false;
    for (int i = 0; i < 60 * 200 && !over; ++i) {
        engine::Engine::Get().Frame(1.0f / 60.0f);
        over = runner.AfterFrame();
    }
    ASSERT_TRUE(over);
    const content::RaceRecord& r = runner.record();
    ASSERT_TRUE(r.result == "win" || r.result == "lose" || r.result == "crash") << r.result;
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1) << "the game reloaded its scene once";
    EXPECT_EQ(Var::gameCount, 1);
    EXPECT_GE(Var::totalScore, r.score) << "the run's coins reached the balance";
    EXPECT_EQ(Var::score, 0.0);
    EXPECT_EQ(Var::startingLevel, r.result == "win" ? 1 : 0);
}

}  // namespace
