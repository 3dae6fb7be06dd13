// The counters that missions read, raised by a seeded autoplayed race of the real "Game" scene
// where the boats and the track count them, and read back through the challenge vocabulary.

#include <gtest/gtest.h>

#include "boats/BotBoat.h"
#include "boats/PlayerControl.h"
#include "content/GameScene.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/RaceRunner.h"
#include "core/Var.h"
#include "economy/Challenges.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using T = ChallengeType;

class RunCountersTest : public testing_support::GameSceneTest {
  protected:
    testing_support::ScratchDataFolder dataFolder_{"runcounters"};
};

TEST_F(RunCountersTest, ASeededRaceMovesTheRunsCountersAndMissionsReadThem) {
    Var::tutorialCompleted = true;
    Var::startingLevel = 0;
    Challenges::ResetChallenges();
    engine::InputSystem::Install(std::make_unique<content::Autopilot>());
    content::RaceRunner::Settings s;
    s.sceneName = content::kGameScene;
    s.maxRaceSeconds = 120.0f;
    s.throughResults = false;  // the race's own counters, read before the results reload the scene
    content::RaceRunner runner(s);
    ASSERT_TRUE(runner.BeginRace(0, 5));
    for (int i = 0; i < 60 * 130; ++i) {
        engine::Engine::Get().Frame(1.0f / 60.0f);
        if (runner.AfterFrame()) break;
    }
    const content::RaceRecord& r = runner.record();
    ASSERT_TRUE(r.result == "win" || r.result == "lose" || r.result == "crash") << r.result;

    // Counted by the player's boat, the track's ramps and the race ranking.
    EXPECT_EQ(Challenges::GetProgress(T::TotalFlips), r.flips);
    EXPECT_EQ(Challenges::GetProgress(T::CoinsOnTrack), r.coins);
    EXPECT_GT(Challenges::GetProgress(T::Jumps), 0);
    EXPECT_GT(Challenges::GetProgress(T::RampJumps), 0);
    EXPECT_LE(Challenges::GetProgress(T::RampJumps), Challenges::GetProgress(T::Jumps));
    EXPECT_GT(Challenges::GetProgress(T::CoinsFromFlips), 0) << "every flip pays coins";
    EXPECT_LE(Challenges::GetProgress(T::DoubleFlips) + Challenges::GetProgress(T::TripleFlips),
              Challenges::GetProgress(T::Jumps));
    EXPECT_EQ(Var::totalFlips, r.flips) << "the lifetime twin rises with it";
    if (r.result == "crash")
        EXPECT_EQ(Challenges::GetProgress(T::CrashOutXTimes), 1);
    else
        EXPECT_EQ(Challenges::GetProgress(T::CrashOutXTimes), 0);
    // Wins, finishes, coins earned and wave jumps are booked at game over, by the interface.
    std::printf("race seed 5: %s, flips %d, doubles %d, triples %d, jumps %d, ramps %d, coins %d, "
                "coins from flips %d, overtakes %d, bumps %d, crowns %d, lucky finds %d, sinks in a row %d\n",
                r.result.c_str(), Var::flipCount, Var::doubleFlips, Var::tripleFlips, Var::jumps, Var::rampJumps,
                Var::coinsCollectedOnTrack, Var::coinsFromFlips, Var::overtakes, Var::timesBumpedOppenent,
                Var::crownRecievedTimes, Var::luckyFindCount, Var::sinkInARow);
}

}  // namespace
