// The autopilot racing the real "Game" scene on level 0: the generated track, its coins and ramps,
// the bots and the finish line.

#include <gtest/gtest.h>

#include <string>

#include "boats/BotBoat.h"
#include "boats/PlayerControl.h"
#include "content/GameScene.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/RaceRunner.h"
#include "core/Var.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using content::RaceRecord;
using content::RaceRunner;

class GameRaceTest : public testing_support::GameSceneTest {
  protected:
    // One race as a fresh launch would play it: saved progress at level 0, tutorial done.
    static RaceRecord Play(uint64_t seed) {
        engine::InputSystem::Uninstall();
        engine::Engine::Get().Reset();
        // What a new process starts with: bots and boats keep a little for the app's whole life.
        BotBoat::started = false;
        BotBoat::ResetUsedSkins();
        BotBoat::ResetDifficulty();
        Pawn::baseNormalSpeed = 6.0f;
        Var::ResetData();
        Var::firstRunInSession = true;  // the first scene of a launch, with its loading screen
        Var::tutorialCompleted = true;
        Var::startingLevel = 0;
        engine::InputSystem::Install(std::make_unique<content::Autopilot>());
        RaceRunner::Settings s;
        s.sceneName = content::kGameScene;
        s.maxRaceSeconds = 120.0f;
        RaceRunner runner(s);
        EXPECT_TRUE(runner.BeginRace(0, seed));
        for (int i = 0; i < 60 * 130; ++i) {
            engine::Engine::Get().Frame(1.0f / 60.0f);
            if (runner.AfterFrame()) break;
        }
        return runner.record();
    }
    testing_support::ScratchDataFolder dataFolder_{"gamerace"};
};

TEST_F(GameRaceTest, NearlyEverySeedReachesTheFinishWithFlipsAndCoinsAndARaceReplays) {
    // Twelve fresh launches; the autopilot is a good player, not a perfect one: one may crash.
    int finished = 0;
    uint64_t replaySeed = 0;
    RaceRecord first;
    for (uint64_t seed = 100; seed < 112; ++seed) {
        const RaceRecord r = Play(seed);
        ASSERT_NE(r.result, "noplayer");
        ASSERT_NE(r.result, "timeout") << "seed " << seed;
        ASSERT_TRUE(r.piecesLaid.has_value());
        EXPECT_GT(*r.piecesLaid, 5);
        if (r.result != "win" && r.result != "lose") continue;
        ++finished;
        EXPECT_GE(r.flips, 1) << "seed " << seed;
        EXPECT_GE(r.coins, 1) << "seed " << seed;
        if (!replaySeed) replaySeed = seed, first = r;
    }
    EXPECT_GE(finished, 10) << "of 12 races";
    ASSERT_NE(replaySeed, 0u);
    const RaceRecord again = Play(replaySeed);
    EXPECT_EQ(again.result, first.result);
    EXPECT_EQ(again.place, first.place);
    EXPECT_EQ(again.flips, first.flips);
    EXPECT_EQ(again.coins, first.coins);
    EXPECT_EQ(again.piecesLaid, first.piecesLaid);
    EXPECT_DOUBLE_EQ(again.distance, first.distance);
}

}  // namespace
