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

// Steps the engine frame by frame under an Autopilot and asks RaceRunner after each frame whether
// the run is over. SetUp saves progress with the tutorial done before a race loads its scene,
// RunToTheEnd drives the race from GameRace's settings, and ExpectBooked compares the record with
// the static Var fields. Scene loads are counted in shared state, so the tests compare against a
// count taken after BeginRace.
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

// Races to the end of the results; false when the run never ended.
bool RunToTheEnd(content::RaceRunner& runner) {
    // Up to 12000 frames of 1/60 s make 200 simulated seconds: the 120 s race limit from GameRace
    // plus room for the results. AfterFrame has to follow each Frame, as it reports the end.
    for (int i = 0; i < 60 * 200; ++i) {
        engine::Engine::Get().Frame(1.0f / 60.0f);
        if (runner.AfterFrame()) return true;
    }
    return false;
}

content::RaceRunner::Settings GameRace() {
    content::RaceRunner::Settings s;
    s.sceneName = content::kGameScene;
    s.maxRaceSeconds = 120.0f;
    return s;
}

// A timeout fails the first check, and that ASSERT leaves this helper but not the calling test.
// The run starts at level 0, so a win must give 1 and a loss or crash must stay at 0.
void ExpectBooked(const content::RaceRecord& r) {
    ASSERT_TRUE(r.result == "win" || r.result == "lose" || r.result == "crash") << r.result;
    EXPECT_EQ(Var::gameCount, 1);
    EXPECT_GE(Var::totalScore, r.score) << "the run's coins reached the balance";
    EXPECT_EQ(Var::score, 0.0);
    EXPECT_EQ(Var::startingLevel, r.result == "win" ? 1 : 0);
    EXPECT_EQ(r.nextLevel, Var::startingLevel);
}

TEST_F(ResultsRunTest, TheDriverCollectsTheRewardAndTheGameReloadsItself) {
    engine::InputSystem::Install(std::make_unique<content::Autopilot>());
    content::RaceRunner runner(GameRace());
    ASSERT_TRUE(runner.BeginRace(0, 43));
    const int loads = engine::SceneManager::loadCount();
    ASSERT_TRUE(RunToTheEnd(runner));
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1) << "the game reloaded its scene once";
    ExpectBooked(runner.record());
}

TEST_F(ResultsRunTest, WithAnotherRaceToComeTheGamesReloadIsTheNextRacesLoad) {
    engine::InputSystem::Install(std::make_unique<content::Autopilot>());
    content::RaceRunner runner(GameRace());
    ASSERT_TRUE(runner.BeginRace(0, 43, true));
    const int loads = engine::SceneManager::loadCount();
    ASSERT_TRUE(RunToTheEnd(runner));
    ExpectBooked(runner.record());
    EXPECT_EQ(engine::SceneManager::loadCount(), loads) << "the game's reload waits for the next race";
    EXPECT_EQ(engine::SceneManager::pendingSceneName(), content::kGameScene);

    // The pending reload is used up here, so the count goes from n to n + 1, not n + 2.
    ASSERT_TRUE(runner.BeginRace(1, 44, false));
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1) << "one load stands for both";
    EXPECT_TRUE(engine::SceneManager::pendingSceneName().empty());
    // A few more frames give a late second reload the chance to show up in the count.
    for (int i = 0; i < 3; ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1);
    EXPECT_EQ(Var::gameCount, 1) << "the booked run is not counted again";
}

}  // namespace
